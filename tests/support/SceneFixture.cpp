#include "support/SceneFixture.h"

#include <memory>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WEngine.h"
#include "engine/WSound.h"
#include "net/NetLink.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/FontCache.h"
#include "ui/UiComboBox.h"

namespace {
std::unique_ptr<SceneObjectSet> g_sceneObjects;

// The state of the scene and below that lives beside the objects: the shared
// fonts, the input state, the selected target, the edit focus, the tooltip
// hook, the walk driver's whole state (the rest of an automatic walk, the
// followed actor, the times of its last lines, which belong to the last test's
// clock), the actor under the pointer and the combo boxes' field animation.
void ResetSceneState() {
    g_fontCache.Clear();
    ResetInputState();
    ResetTargetState();
    ClearEditFocus();
    g_tooltipHook = nullptr;
    g_walkDriver.Reset();
    g_personScene.hover_person = nullptr;
    g_comboFrameTick = 0;
}

// What the start-up reads before it makes the objects.
void ResetCoreTables() {
    FreeTextTable();
    FreeDisplayBuffers();
    g_charsetTable = nullptr;
}
}  // namespace

SceneObjectSet::SceneObjectSet()
    : key_mods(g_keyMods),
      shell(g_screenShell),
      game(g_game, shell),
      role_attr(g_roleAttr),
      hero(g_hero),
      net(g_net),
      sound(g_sound) {
    g_personScene.make_person = [this](int index) { return persons.Make(index); };
}

SceneObjectSet::~SceneObjectSet() {
    // The map thread is told to stop before the game object goes; the music
    // lets go of the sound objects.
    if (net) net.get()->stop.store(1);
    if (game) game.get()->map_stop = 1;
    net.Reset();
    FreeAudio();
    if (role_attr) role_attr.get()->ClearNumberHistory();
    g_personScene.make_person = nullptr;
}

SceneObjectSet& SceneObjects() {
    if (!g_sceneObjects) g_sceneObjects = std::make_unique<SceneObjectSet>();
    return *g_sceneObjects;
}

void FreeSceneObjects() { g_sceneObjects.reset(); }

void SceneFixture::FreeObjects() { FreeSceneObjects(); }

void SceneFixture::SetUp() {
    ProgramDirFixture::SetUp();
    FreeObjects();
    ResetCoreTables();
    ResetConfig();
    ResetSceneState();
}

void SceneFixture::TearDown() {
    FreeObjects();
    ResetCoreTables();
    ResetSceneState();
    ResetConfig();
    ProgramDirFixture::TearDown();
}

void SceneFixture::MakeGameObjects() {
    WEngine_SetHeadless(true);
    SceneObjectSet& o = SceneObjects();
    o.game.Make(nullptr, 0, 0, 800, 600);
    o.net.Make()->stop.store(0);
    o.hero.Make();
    o.role_attr.Make();
}
