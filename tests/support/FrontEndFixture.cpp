#include "support/FrontEndFixture.h"

#include "frontend/MenuSelPerson.h"

namespace {
void ResetFrontEndState() {
    g_selFrameCounter = 0;
    g_selMarkerCounter = 0;
}
}  // namespace

void FrontEndFixture::SetUp() {
    ControlFixture::SetUp();
    ResetFrontEndState();
}

void FrontEndFixture::TearDown() {
    ResetFrontEndState();
    ControlFixture::TearDown();
}
