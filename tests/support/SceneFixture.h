// The fixtures of the game's ranks, one above the other: a test derives from
// the one of the rank it tests, so that it links that rank and those below and
// no more (a scene test links no window, a window test no control).
//
//   SceneFixture     its own empty program folder; the settings, the text
//                    table, the display and charset buffers, the input state,
//                    the shared fonts and the scene's state (target, walk
//                    driver, actor under the pointer) reset before and after;
//                    the world's objects (game object, hero, role record, link,
//                    sound device) owned by the fixture and freed after each test;
//   WindowsFixture   (support/WindowsFixture.h) the game object's windows;
//   ControlFixture   (support/ControlFixture.h) the walker and the game's controls;
//   FrontEndFixture  (support/FrontEndFixture.h) the screens before the world;
//   GlobalsFixture   the whole client: the app's objects and hooks.
#pragma once
#include "scene/OwnedObjects.h"
#include "support/ProgramDirFixture.h"

class NetLink;
class RoleAttr;
class WSound;
struct KeyModifiers;

// The world's objects of a test that runs without the app, in the order the
// client makes them (freed in reverse).
struct SceneObjectSet {
    SceneObjectSet();
    SceneObjectSet(const SceneObjectSet&) = delete;
    SceneObjectSet& operator=(const SceneObjectSet&) = delete;
    ~SceneObjectSet();

    Owned<KeyModifiers> key_mods;
    PictureCacheLifetime picture_caches;
    Owned<ScreenShell> shell;
    OwnedGame game;
    Owned<RoleAttr> role_attr;
    Owned<Person> hero;
    OwnedPersons persons;
    Owned<NetLink> net;
    Owned<WSound> sound;
};

// The test's world objects (an empty set is made on first use).
SceneObjectSet& SceneObjects();
// Frees them all, in reverse order.
void FreeSceneObjects();

class SceneFixture : public ProgramDirFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Frees the objects the test made; a fixture above that owns more frees
    // those first.
    virtual void FreeObjects();

    // A headless engine, the game object (800 x 600), an open link, the hero
    // and the role record.
    static void MakeGameObjects();
    // The owner of the test's world objects; a fixture shared by ranks (a
    // template on its rank fixture) makes them through it. The game fixture's
    // is the client's object owner.
    static SceneObjectSet& GameObjects() { return SceneObjects(); }
};
