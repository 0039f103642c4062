// The windows' rank above the scene fixture (support/SceneFixture.h): a game
// object made under it gets the game's windows.
#pragma once
#include "support/SceneFixture.h"

class WindowsFixture : public SceneFixture {
protected:
    void SetUp() override;
    void TearDown() override;
};
