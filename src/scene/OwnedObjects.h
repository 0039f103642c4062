// The owners of the world's objects and the global names that view them: one
// object each (the game object with the screen shell it borrows from), the pool
// of persons on screen, and the lifetime of the picture caches. The client's
// object owner (app/ClientObjects.h) is made of them, and so is the owner the
// scene's own tests use.
#pragma once
#include <array>
#include <memory>
#include <utility>

#include "scene/Person.h"
#include "scene/ScreenShell.h"

class WinGame;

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
