// The front-end screens as a group: made on demand when their records arrive and
// deleted when the player's figure enters the world (or the map test mode starts).
// The screens belong to the client's owner; it installs these hooks at start-up.
#pragma once
#include <cstdint>
#include <functional>

struct FrontEndScreenHooks {
    std::function<void()> make_server;
    std::function<void()> make_login;
    std::function<void()> make_sel_person;
    std::function<void()> make_new_login;
    std::function<void()> make_staff;
    std::function<void()> make_agreement;
    // The emote icons, made before the first connection.
    std::function<void()> make_emote_icons;
    // Deletes every screen that exists (agreement, selection, server list,
    // staff, login, creation); their names read null afterwards.
    std::function<void()> delete_all;
};
extern FrontEndScreenHooks g_frontEndScreenHooks;

// The hooks as an owner of the screens answers them: each screen made into its
// member of the owner that `owner` gives (menu_server, menu_login, ...,
// emote_icons), delete_all emptying them in the order the screens go. The
// client's object owner installs them at start-up, a test's owner in the
// front end's fixture.
template <class Owner>
void InstallFrontEndScreenHooks(Owner& (*owner)()) {
    FrontEndScreenHooks& h = g_frontEndScreenHooks;
    h.make_server = [owner] { owner().menu_server.Make(nullptr, 0, 0, 0, 0); };
    h.make_login = [owner] { owner().menu_login.Make(nullptr, 0, 0, 0, 0); };
    h.make_sel_person = [owner] { owner().menu_sel_person.Make(nullptr, 0, 0, 0, 0); };
    h.make_new_login = [owner] { owner().menu_new_login.Make(nullptr, 0, 0, 0, 0); };
    h.make_staff = [owner] { owner().menu_staff.Make(nullptr, 0, 0, 0, 0); };
    h.make_agreement = [owner] { owner().menu_agreement.Make(nullptr, 0, 0, 0, 0); };
    h.make_emote_icons = [owner] { owner().emote_icons.Make()->Load(); };
    h.delete_all = [owner] {
        Owner& o = owner();
        o.menu_agreement.Reset();
        o.menu_sel_person.Reset();
        o.menu_server.Reset();
        o.menu_staff.Reset();
        o.menu_login.Reset();
        o.menu_new_login.Reset();
    };
}

// Deletes each front-end screen that exists and clears its pointer.
void DeleteFrontEndScreens();

class MenuWindow;
// The shown screen in front, the one drawn first (the creation, login, server
// list, staff, selection and agreement screens in that order, as the main
// window draws them): only it takes the player's presses and keys. Null when
// none is shown.
MenuWindow* FrontScreen();

// Gives up the login step under way at the player's word (Back while it
// waits): the link stops and waits for no answer any more.
void GiveUpLoginStep();

// Make the screen when it does not exist yet (the server list after the end of
// play, the login form and the selection when their records arrive).
void EnsureServerScreen();
void EnsureLoginScreen();
void EnsureSelPersonScreen();
void EnsureNewLoginScreen();
void EnsureStaffScreen();

// The glyph serial (WFont::GlyphMark) when the player last left the server list
// for a server, 0 before that: the glyphs filled from then on are the session's
// screens' and the world's, given back when play ends.
uint32_t SessionGlyphMark();
void MarkSessionGlyphs();

// True while vd.ini [LOGIN] FirstLogin is set (not "0"; a file without the key
// counts as a first login).
bool FirstLoginPending();
// The way from the server list to the login screen: while a first login is
// pending the user agreement comes first (in place of the server list), and
// its Agree goes on to the login screen.
void OpenLoginScreen();
