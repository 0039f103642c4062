// The game object below the windows and the controls: it takes its steps over
// the window set it is given (a bare one when none is made), hands its input
// and its main bar to the game hooks, and stands without either.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/WEngine.h"
#include "scene/GameHooks.h"
#include "scene/GameWindowSet.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/ProgramDirFixture.h"

namespace {

std::vector<std::string> g_steps;

// A window set that only notes the game object's steps over it.
struct NotingSet : GameWindowSet {
    void Reset() override {
        g_steps.push_back("reset");
        GameWindowSet::Reset();
    }
    void MakeToolbar(HINSTANCE) override { g_steps.push_back("toolbar"); }
    void MakeStartWindows(HINSTANCE) override { g_steps.push_back("start windows"); }
    void MakeTutorial(HINSTANCE) override { g_steps.push_back("tutorial"); }
    int SavedSetting(int n) const override {
        g_steps.push_back("setting " + std::to_string(n));
        return n == 9 ? 1 : 0;  // the shortcut bar's bottom row ticked off
    }
    void DrawOverScene(WCanvas*, bool) override { g_steps.push_back("over scene"); }
    void DrawTips(WCanvas*, int, int) override { g_steps.push_back("tips"); }
    void DrawUnstacked(WCanvas*, int, int) override { g_steps.push_back("unstacked"); }
    void ShowToolbar() override { g_steps.push_back("show toolbar"); }
    void ClampOfferedCounts(WinGame&) override { g_steps.push_back("clamp"); }
};

class GameWindowSetTest : public ProgramDirFixture {
protected:
    void SetUp() override {
        ProgramDirFixture::SetUp();
        WEngine_SetHeadless(true);
        GameWindowSet::make_set = nullptr;
        g_gameHooks = {};
        g_steps.clear();
        shell_ = std::make_unique<ScreenShell>();
        g_screenShell = shell_.get();
    }
    void TearDown() override {
        game_.reset();
        GameWindowSet::make_set = nullptr;
        g_gameHooks = {};
        g_screenShell = nullptr;
        shell_.reset();
        ProgramDirFixture::TearDown();
    }
    WinGame& MakeGame() {
        game_ = std::make_unique<WinGame>(nullptr, 0, 0, 800, 600);
        return *game_;
    }

    std::unique_ptr<ScreenShell> shell_;
    std::unique_ptr<WinGame> game_;
};

TEST_F(GameWindowSetTest, WithoutWindowsOrControlsTheGameTakesNoInputAndResets) {
    WinGame& game = MakeGame();
    ASSERT_NE(game.window_set, nullptr);
    EXPECT_EQ(game.windows, nullptr);  // no windows rank: a bare set
    EXPECT_EQ(game.OnLButtonDown(0, 0), 0);
    EXPECT_EQ(game.OnMouseMove(0, 0), 0);
    EXPECT_EQ(game.OnRButtonDown(0, 0), 0);
    EXPECT_EQ(game.OnKeyDown('A', 0), 0);
    // The screen state the next login must not see goes with the reset.
    game.window_set->screen.map_title[0] = 'M';
    game.window_set->screen.follow_on = 1;
    game.window_set->screen.team_notice = 1;
    game.Reset();
    EXPECT_EQ(game.window_set->screen.map_title[0], '\0');
    EXPECT_EQ(game.window_set->screen.follow_on, 0);
    EXPECT_EQ(game.window_set->screen.team_notice, 0);
    game.ClampOfferedCounts();  // nothing to clamp without the windows
}

TEST_F(GameWindowSetTest, TakesItsStepsOverTheSetItIsGiven) {
    GameWindowSet::make_set = [] { return std::make_unique<NotingSet>(); };
    g_gameHooks.build_main_bar = [](WinGame&) { g_steps.push_back("main bar"); };
    g_gameHooks.reset_main_bar = [](WinGame&) { g_steps.push_back("main bar reset"); };
    WinGame& game = MakeGame();
    EXPECT_EQ(game.windows, nullptr);  // a set, but not the game's windows
    const std::vector<std::string> made = {"toolbar",    "start windows", "setting 8", "setting 9",
                                           "setting 10", "main bar",      "tutorial"};
    EXPECT_EQ(g_steps, made);
    // The saved settings place the shortcut bar and the chat line.
    EXPECT_EQ(game.shortcut_bar.right_column_on, 1);
    EXPECT_EQ(game.shortcut_bar.bottom_row_on, 0);
    EXPECT_EQ(game.chat_first, 1);

    g_steps.clear();
    game.Reset();
    const std::vector<std::string> reset = {"reset", "show toolbar", "main bar reset"};
    EXPECT_EQ(g_steps, reset);
    g_steps.clear();
    game.ClampOfferedCounts();
    EXPECT_EQ(g_steps, std::vector<std::string>{"clamp"});
}

TEST_F(GameWindowSetTest, HandsItsInputToTheControls) {
    WinGame& game = MakeGame();
    std::string seen;
    g_gameHooks.l_button_down = [&](WinGame& g, WPARAM, LPARAM l) {
        seen = "left " + std::to_string(l);
        return &g == &game ? 11 : -1;
    };
    g_gameHooks.mouse_move = [&](WinGame&, WPARAM, LPARAM l) {
        seen = "move " + std::to_string(l);
        return 12;
    };
    g_gameHooks.r_button_down = [&](WinGame&, WPARAM, LPARAM l) {
        seen = "right " + std::to_string(l);
        return 13;
    };
    g_gameHooks.key_down = [&](WinGame&, int key, LPARAM) {
        seen = "key " + std::to_string(key);
        return 14;
    };
    struct Case {
        const char* name;
        std::function<int()> event;
        int result;
        const char* seen;
    };
    const Case cases[] = {
        {"left press", [&] { return game.OnLButtonDown(0, 7); }, 11, "left 7"},
        {"move", [&] { return game.OnMouseMove(0, 8); }, 12, "move 8"},
        {"right press", [&] { return game.OnRButtonDown(0, 9); }, 13, "right 9"},
        {"key", [&] { return game.OnKeyDown('Q', 0); }, 14, "key 81"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        seen.clear();
        EXPECT_EQ(c.event(), c.result);
        EXPECT_EQ(seen, c.seen);
    }
    // Hiding the game screen ends the controls' held walks.
    int released = 0;
    g_gameHooks.release_walk = [&] { ++released; };
    game.Show(true);
    EXPECT_EQ(released, 0);
    game.Show(false);
    EXPECT_EQ(released, 1);
}

}  // namespace
