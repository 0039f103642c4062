// The pet command bar's Ctrl keys, which the game screen's input hands it: the
// commands reach the selected companions.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/InputState.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "windows/character/PetFixture.h"

namespace {

using Lines = std::vector<std::string>;

class PetCmdTest : public PetCmdFixtureOn<ControlFixture> {};

TEST_F(PetCmdTest, CtrlKeysRunTheCommands) {
    ThreeCompanions();
    g_roleAttr->selected_pet = 0;
    Select(AddPerson(0, 0x3f));
    SceneObjects().key_mods.Make();
    g_keyMods->ctrl = 1;
    g_game->GameKeyDown('1', 0);
    g_game->GameKeyDown('3', 0);
    g_keyMods->ctrl = 0;
    EXPECT_EQ(Sent(), (Lines{"pet a1# 10 3f#\r\n", "pet a1# 12 77\r\n"}));
}

}  // namespace
