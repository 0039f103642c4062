// The front end's rank above the controls fixture (support/ControlFixture.h):
// the selection screen's animation starts at its first frame, and the game
// object's quit dialog is the front end's (made on first use).
#pragma once
#include "support/ControlFixture.h"

class FrontEndFixture : public ControlFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};
