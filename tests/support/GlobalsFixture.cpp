#include "support/GlobalsFixture.h"

#include "app/ClientHooks.h"
#include "app/ClientObjects.h"
#include "app/Startup.h"
#include "app/WheelHandler.h"
#include "control/Walking.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "frontend/MenuSelPerson.h"
#include "net/NetLink.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/FontCache.h"
#include "ui/UiComboBox.h"

// The program's own teardown frees the objects; the rest is what the start-up
// reads before it makes them.
void FreeClientGlobals() {
    FreeGlobalObjects();
    FreeTextTable();
    FreeDisplayBuffers();
    g_charsetTable = nullptr;
    ResetStartupState();
}

void ResetClientGlobals() {
    FreeClientGlobals();
    ResetConfig();
}

namespace {
// The state that lives beside the named objects: the shared fonts, the input
// state, the wheel registration, the selected target and the tooltip hook.
void ResetSharedState() {
    g_fontCache.Clear();
    ResetInputState();
    ResetWheelHandler();
    ResetTargetState();
    ClearEditFocus();
    g_tooltipHook = nullptr;
    // Player control: the walker's hooks and held buttons, the pending walk and
    // the follow-ups a walk cancels; the walk driver's whole state (the rest of
    // an automatic walk, the followed actor, the times of its last lines, which
    // belong to the last test's clock); the actor under the pointer.
    g_walker.hooks = {};
    g_walker.mouse_swap = 0;
    g_walker.walked = false;
    g_walker.next_walk_time = 0;
    g_walker.ReleaseButtons();
    g_walker.ClearFollowUps();
    g_walkDriver.Reset();
    g_personScene.hover_person = nullptr;
    // The selection screen's animation and the combo boxes' field animation
    // (one count for all of them) start at their first frame.
    g_selFrameCounter = 0;
    g_selMarkerCounter = 0;
    g_comboFrameTick = 0;
}
}  // namespace

void GlobalsFixture::SetUp() {
    ProgramDirFixture::SetUp();
    ResetClientGlobals();
    ResetSharedState();
    InstallClientHooks();
}

void GlobalsFixture::TearDown() {
    FreeClientGlobals();
    RemoveClientHooks();
    ResetSharedState();
    ResetConfig();
    ProgramDirFixture::TearDown();
}

void GlobalsFixture::MakeGameObjects() {
    WEngine_SetHeadless(true);
    ClientObjects& o = Objects();
    o.game.Make(nullptr, 0, 0, 800, 600);
    o.net.Make()->stop.store(0);
    o.hero.Make();
    o.role_attr.Make();
}
