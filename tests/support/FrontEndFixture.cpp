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
    InstallFrontEndScreenHooks(FrontEndScreens);
}

void FrontEndFixture::TearDown() {
    g_frontEndScreenHooks = {};
    GameWindowSet::make_quit = nullptr;
    ResetFrontEndState();
    ControlFixture::TearDown();
}
