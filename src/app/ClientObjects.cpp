#include "app/ClientObjects.h"

#include "app/MainApp.h"
#include "app/Startup.h"
#include "core/Audio.h"
#include "core/Config.h"
#include "core/InputState.h"
#include "engine/WSound.h"
#include "frontend/MenuAgreement.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/MenuStaff.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "ui/EmoteIconSet.h"

namespace {
std::unique_ptr<ClientObjects> g_objects;
}  // namespace

ClientObjects::ClientObjects()
    : key_mods(g_keyMods),
      emote_icons(g_emoteIcons),
      app(g_app),
      shell(g_screenShell),
      menu_server(g_menuServer),
      menu_login(g_menuLogin),
      menu_new_login(g_menuNewLogin),
      menu_staff(g_menuStaff),
      menu_sel_person(g_menuSelPerson),
      menu_agreement(g_menuAgreement),
      game(g_game, shell),
      role_attr(g_roleAttr),
      ban_filter(g_banFilter),
      hero(g_hero),
      net(g_net),
      sound(g_sound),
      console_sound(g_consoleSound) {
    // Pool entries the world records fill are made (and freed) here.
    g_personScene.make_person = [this](int index) { return persons.Make(index); };
}

ClientObjects::~ClientObjects() {
    // The receive thread and the map thread are told to stop before anything
    // they reach goes; the music lets go of the sound objects.
    if (net) net.get()->stop.store(1);
    if (game) game.get()->map_stop = 1;
    ShutdownNet(2000);
    FreeAudio();
    if (role_attr) role_attr.get()->ClearNumberHistory();
    g_personScene.make_person = nullptr;
    // The members go now, in reverse start-up order.
}

bool ClientObjects::ShutdownNet(uint32_t timeoutMs) {
    if (!net) return true;
    uint32_t start = timeGetTime();
    bool idle = true;
    while (g_netBusy.load() != 0) {
        if (TimeDiff(timeGetTime(), start) >= int32_t(timeoutMs)) {
            idle = false;
            break;
        }
        Sleep(15);
    }
    if (!idle) {
        // The receive thread did not finish: it is told to stop, and the link's
        // destructor shuts its socket down and joins it before anything is freed.
        net.get()->stop.store(1);
        Sleep(100);
        if (g_gmMode) WriteFreeLog("net while");
    }
    net.Reset();
    return idle;
}

ClientObjects& Objects() {
    if (!g_objects) g_objects = std::make_unique<ClientObjects>();
    return *g_objects;
}

void FreeClientObjects() { g_objects.reset(); }
