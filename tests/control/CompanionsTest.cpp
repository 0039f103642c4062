// The in-team flag and the auto-fight settings button (the companion list and
// the keyed texts as records: tests/records/control/CompanionsTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "control/Companions.h"
#include "control/CompanionsFixture.h"
#include "core/Audio.h"
#include "engine/WSound.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/RecordBuilder.h"
#include "ui/MenuWindow.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"

namespace {

using Bytes = std::vector<uint8_t>;

class CompanionsTest : public CompanionsFixtureOn<ControlFixture> {};

TEST_F(CompanionsTest, JoiningATeamPlaysItsSoundOnce) {
    WriteFile("music/main/1102.mp3", "not really an mp3");
    SceneObjects().sound.Make(nullptr, 1000000);
    WinGame& game = *g_game;
    const auto played = [] { return g_lastMusic && g_lastMusic->Path().find("1102") != std::string::npos; };

    game.team_hover = 1;
    game.SetInTeam(0);  // no change: no sound, nothing to redraw
    EXPECT_FALSE(played());
    EXPECT_EQ(game.team_list_dirty, 0);
    EXPECT_EQ(game.team_hover, 0);

    game.SetInTeam(1);
    EXPECT_TRUE(played());
    EXPECT_EQ(game.in_team, 1);
    EXPECT_EQ(game.team_list_dirty, 1);
    g_lastMusic.reset();
    game.team_list_dirty = 0;
    game.SetInTeam(1);
    EXPECT_FALSE(played());
    EXPECT_EQ(game.team_list_dirty, 0);

    game.team_hover = 1;
    game.SetInTeam(0);
    EXPECT_FALSE(played());
    EXPECT_EQ(game.in_team, 0);
    EXPECT_EQ(game.team_list_dirty, 1);
    EXPECT_EQ(game.team_hover, 0);
    g_lastMusic.reset();
}

TEST_F(CompanionsTest, TheAutoFightButtonTogglesItsWindow) {
    class Window : public MenuWindow {
    public:
        Window() : MenuWindow(0, 0, 10, 10) {}
        bool IsShown() override { return shown; }
        void Show(bool flag) override { shown = flag; }
        bool shown = false;
    } settings;
    OnAutoFightButton(&settings);
    EXPECT_TRUE(settings.shown);
    OnAutoFightButton(&settings);
    EXPECT_FALSE(settings.shown);
    OnAutoFightButton(nullptr);
}

}  // namespace
