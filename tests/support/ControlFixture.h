// The controls' rank above the windows fixture (support/WindowsFixture.h): the
// player's walker starts with no hooks, no held button and no pending walk, and
// the game object's input goes to the game's controls.
#pragma once
#include "support/WindowsFixture.h"

class ControlFixture : public WindowsFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};
