#include "support/FrontEndFixture.h"

#include <memory>

#include "frontend/FrontEndScreens.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "scene/GameWindowSet.h"
#include "ui/EmoteIconSet.h"

namespace {
std::unique_ptr<FrontEndScreenSet> g_frontEndScreens;

void ResetFrontEndState() {
    g_selFrameCounter = 0;
    g_selMarkerCounter = 0;
}

// The hooks through which the screens ask for each other, as the client's
// owner answers them.
void InstallScreenHooks() {
    FrontEndScreenHooks& h = g_frontEndScreenHooks;
    h.make_server = [] { FrontEndScreens().menu_server.Make(nullptr, 0, 0, 0, 0); };
    h.make_login = [] { FrontEndScreens().menu_login.Make(nullptr, 0, 0, 0, 0); };
    h.make_sel_person = [] { FrontEndScreens().menu_sel_person.Make(nullptr, 0, 0, 0, 0); };
    h.make_new_login = [] { FrontEndScreens().menu_new_login.Make(nullptr, 0, 0, 0, 0); };
    h.make_staff = [] { FrontEndScreens().menu_staff.Make(nullptr, 0, 0, 0, 0); };
    h.make_agreement = [] { FrontEndScreens().menu_agreement.Make(nullptr, 0, 0, 0, 0); };
    h.make_emote_icons = [] { FrontEndScreens().emote_icons.Make()->Load(); };
    h.delete_all = [] {
        FrontEndScreenSet& s = FrontEndScreens();
        s.menu_agreement.Reset();
        s.menu_sel_person.Reset();
        s.menu_server.Reset();
        s.menu_staff.Reset();
        s.menu_login.Reset();
        s.menu_new_login.Reset();
    };
}
}  // namespace

FrontEndScreenSet::FrontEndScreenSet()
    : emote_icons(g_emoteIcons),
      menu_server(g_menuServer),
      menu_login(g_menuLogin),
      menu_new_login(g_menuNewLogin),
      menu_staff(g_menuStaff),
      menu_sel_person(g_menuSelPerson),
      menu_agreement(g_menuAgreement) {}

FrontEndScreenSet::~FrontEndScreenSet() = default;

FrontEndScreenSet& FrontEndScreens() {
    if (!g_frontEndScreens) g_frontEndScreens = std::make_unique<FrontEndScreenSet>();
    return *g_frontEndScreens;
}

void FrontEndFixture::FreeObjects() {
    g_frontEndScreens.reset();
    ControlFixture::FreeObjects();
}

void FrontEndFixture::SetUp() {
    ControlFixture::SetUp();
    ResetFrontEndState();
    InstallGameQuitDialog();
    InstallScreenHooks();
}

void FrontEndFixture::TearDown() {
    g_frontEndScreenHooks = {};
    GameWindowSet::make_quit = nullptr;
    ResetFrontEndState();
    ControlFixture::TearDown();
}
