// The one owner of the client's objects. Its members are listed in start-up
// order, so that they are destroyed in reverse by themselves; the named globals
// (g_app, g_game, g_net, g_hero, ...) are views into it, set when an object is
// made and cleared when it goes.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <utility>

#include "scene/Person.h"
#include "scene/ScreenShell.h"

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

// One owned object and the global name that views it.
template <typename T>
class Owned {
public:
    explicit Owned(T*& view) : view_(view) {}
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    ~Owned() { Reset(); }

    // Makes the object (a derived one when U is given), replacing any before it.
    template <typename U = T, typename... Args>
    U* Make(Args&&... args) {
        Reset();
        auto made = std::make_unique<U>(std::forward<Args>(args)...);
        U* raw = made.get();
        object_ = std::move(made);
        view_ = raw;
        return raw;
    }
    // Destroys the object; the view stays valid while its destructor runs.
    void Reset() {
        object_.reset();
        view_ = nullptr;
    }
    T* get() const { return object_.get(); }
    explicit operator bool() const { return object_ != nullptr; }

private:
    std::unique_ptr<T> object_;
    T*& view_;
};

// The game object: made with the screen shell it borrows from (the shell is
// made first when there is none).
class OwnedGame : public Owned<WinGame> {
public:
    OwnedGame(WinGame*& view, Owned<ScreenShell>& shell);

    template <typename U = WinGame, typename... Args>
    U* Make(Args&&... args) {
        Reset();  // the old game goes before the shell could be remade
        if (!shell_) shell_.Make();
        return Owned<WinGame>::Make<U>(std::forward<Args>(args)...);
    }

private:
    Owned<ScreenShell>& shell_;
};

// The picture caches and sprite sets live beside the objects: they are released
// once, after the windows that draw from them and before the application.
struct PictureCacheLifetime {
    PictureCacheLifetime() = default;
    PictureCacheLifetime(const PictureCacheLifetime&) = delete;
    PictureCacheLifetime& operator=(const PictureCacheLifetime&) = delete;
    ~PictureCacheLifetime();
};

// The persons on screen besides the hero, one slot per pool entry.
class OwnedPersons {
public:
    OwnedPersons();
    ~OwnedPersons() { ResetAll(); }
    Person* Make(int index);
    void ResetAll();

private:
    std::array<std::unique_ptr<Person>, kPersonPoolSize> persons_;
};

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
