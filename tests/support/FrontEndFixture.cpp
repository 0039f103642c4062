#include "support/FrontEndFixture.h"

#include "frontend/MenuQuit.h"
#include "frontend/MenuSelPerson.h"
#include "scene/GameWindowSet.h"

namespace {
void ResetFrontEndState() {
    g_selFrameCounter = 0;
    g_selMarkerCounter = 0;
}
}  // namespace

void FrontEndFixture::SetUp() {
    ControlFixture::SetUp();
    ResetFrontEndState();
    InstallGameQuitDialog();
}

void FrontEndFixture::TearDown() {
    GameWindowSet::make_quit = nullptr;
    ResetFrontEndState();
    ControlFixture::TearDown();
}
