#include "support/ControlFixture.h"

#include "control/GameControls.h"
#include "control/Walking.h"
#include "scene/GameHooks.h"

namespace {
// The walker's hooks and held buttons, the pending walk and the follow-ups a
// walk cancels.
void ResetWalker() {
    g_walker.hooks = {};
    g_walker.mouse_swap = 0;
    g_walker.walked = false;
    g_walker.next_walk_time = 0;
    g_walker.ReleaseButtons();
    g_walker.ClearFollowUps();
}
}  // namespace

void ControlFixture::SetUp() {
    WindowsFixture::SetUp();
    ResetWalker();
    InstallGameControls();
}

void ControlFixture::TearDown() {
    RemoveGameControls();
    g_gameHooks = {};
    ResetWalker();
    WindowsFixture::TearDown();
}
