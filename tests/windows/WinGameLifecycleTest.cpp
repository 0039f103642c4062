// The game object's life with its windows: the reset when play ends and the
// teardown that deletes every window once.
#include <gtest/gtest.h>

#include <memory>

#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuBfList.h"
#include "windows/info/MenuNotice.h"
#include "windows/info/MenuQuest.h"
#include "windows/info/MenuTakeTask.h"
#include "windows/social/MenuOthers.h"

namespace {

class WinGameLifecycleTest : public WindowsFixture {
protected:
    WinGame* Game() { return SceneObjects().game.Make(nullptr, 0, 0, 800, 600); }
};

TEST_F(WinGameLifecycleTest, ResetRightAfterConstruction) {
    WinGame* game = Game();
    game->AddAnnouncement("hello");
    game->Reset();
    // Nothing was made on demand; only the chat toolbar is open afterwards.
    EXPECT_EQ(game->windows->bf_list, nullptr);
    EXPECT_EQ(game->windows->quest, nullptr);
    ASSERT_EQ(game->window_count, 1);
    EXPECT_EQ(game->window_stack[0], game->windows->others.get());
    EXPECT_TRUE(game->windows->others->IsShown());
    game->Reset();
    EXPECT_EQ(game->window_count, 1);
}

TEST_F(WinGameLifecycleTest, ResetDeletesTheBattlefieldListAndHidesTheOthers) {
    WinGame* game = Game();
    GameWindows& w = *game->windows;
    w.bf_list = std::make_unique<MenuBfList>(nullptr, 0, 0, 0, 0);
    w.quest = std::make_unique<MenuQuest>(nullptr, 0, 0, 0, 0);
    w.take_task = std::make_unique<MenuTakeTask>(nullptr, 0, 0, 0, 0);
    // The list above the others: it is deleted while still listed.
    w.quest->Show(true);
    w.take_task->Show(true);
    w.bf_list->Show(true);
    ASSERT_EQ(game->window_count, 3);
    std::snprintf(w.screen.map_title, sizeof w.screen.map_title, "%s", "old map");

    game->Reset();
    EXPECT_EQ(w.bf_list, nullptr);
    EXPECT_FALSE(w.quest->IsShown());
    EXPECT_FALSE(w.take_task->IsShown());
    EXPECT_STREQ(w.screen.map_title, "");
    ASSERT_EQ(game->window_count, 1);
    EXPECT_EQ(game->window_stack[0], game->windows->others.get());
    for (int i = 1; i < WinGame::kWindowStackSize; ++i) EXPECT_EQ(game->window_stack[i], nullptr);

    // The next record that needs the list makes a new one.
    w.bf_list = std::make_unique<MenuBfList>(nullptr, 0, 0, 0, 0);
    w.bf_list->Show(true);
    EXPECT_EQ(game->window_stack[0], w.bf_list.get());
    EXPECT_EQ(game->window_count, 2);
}

TEST_F(WinGameLifecycleTest, TeardownAfterResetDeletesEachWindowOnce) {
    WinGame* game = Game();
    GameWindows& w = *game->windows;
    w.bf_list = std::make_unique<MenuBfList>(nullptr, 0, 0, 0, 0);
    w.quest = std::make_unique<MenuQuest>(nullptr, 0, 0, 0, 0);
    w.notice = std::make_unique<MenuNotice>(nullptr, 0, 0, 0, 0);
    w.quest->Show(true);
    w.bf_list->Show(true);
    game->Reset();
    w.quest->Show(true);
    // Windows still open at exit go with the game (the sanitizer run checks
    // that each is deleted once and that nothing dangles in the stack).
    SceneObjects().game.Reset();
    EXPECT_EQ(g_game, nullptr);
}

TEST_F(WinGameLifecycleTest, AWindowDeletedWhileOpenLeavesTheStack) {
    WinGame* game = Game();
    GameWindows& w = *game->windows;
    w.quest = std::make_unique<MenuQuest>(nullptr, 0, 0, 0, 0);
    w.take_task = std::make_unique<MenuTakeTask>(nullptr, 0, 0, 0, 0);
    w.quest->Show(true);
    w.take_task->Show(true);
    w.take_task.reset();
    ASSERT_EQ(game->window_count, 1);
    EXPECT_EQ(game->window_stack[0], w.quest.get());
    EXPECT_EQ(game->window_stack[1], nullptr);
}

}  // namespace
