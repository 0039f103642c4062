// The one owner of the client's objects. Its members are listed in start-up
// order, so that they are destroyed in reverse by themselves; the named globals
// (g_app, g_game, g_net, g_hero, ...) are views into it, set when an object is
// made and cleared when it goes.
#pragma once
#include <cstdint>

#include "scene/OwnedObjects.h"

class BanFilter;
class EmoteIconSet;
class MainApp;
class MenuAgreement;
class MenuLogin;
class MenuNewLogin;
class MenuSelPerson;
class MenuServer;
class MenuStaff;
class NetLink;
class RoleAttr;
class WinGame;
class WSound;
struct KeyModifiers;

struct ClientObjects {
    ClientObjects();
    ClientObjects(const ClientObjects&) = delete;
    ClientObjects& operator=(const ClientObjects&) = delete;
    ~ClientObjects();

    // Waits for the receive thread to go idle (at most timeoutMs, polling every
    // 15 ms), then stops and frees the link. true when it went idle in time.
    bool ShutdownNet(uint32_t timeoutMs);

    // Made by the application's constructor, before anything draws.
    Owned<KeyModifiers> key_mods;
    Owned<EmoteIconSet> emote_icons;
    Owned<MainApp> app;
    PictureCacheLifetime picture_caches;
    // What every screen shares (the pointer, the notice banner, the login state).
    Owned<ScreenShell> shell;
    // The front-end screens (the selection and the agreement are made on demand).
    Owned<MenuServer> menu_server;
    Owned<MenuLogin> menu_login;
    Owned<MenuNewLogin> menu_new_login;
    Owned<MenuStaff> menu_staff;
    Owned<MenuSelPerson> menu_sel_person;
    Owned<MenuAgreement> menu_agreement;
    // Made when the world is entered, freed when play ends.
    OwnedGame game;
    Owned<RoleAttr> role_attr;
    // Made when the main window is created.
    Owned<BanFilter> ban_filter;
    Owned<Person> hero;
    OwnedPersons persons;
    Owned<NetLink> net;
    Owned<WSound> sound;
    Owned<WSound> console_sound;
};

// The client's objects (an empty owner is made on first use).
ClientObjects& Objects();
// Destroys every object in reverse start-up order; the program's shutdown and
// the test fixture both end through here.
void FreeClientObjects();
