// The game's window stack: z-order of the open windows, at most 50; a full
// stack closes its back window for a newly shown one.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "scene/GameWindow.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "support/SceneFixture.h"
#include "ui/MenuWindow.h"

namespace {

// A game window: its shown flag keeps the stack up to date.
class StackWindow : public GameWindow {
public:
    StackWindow() : GameWindow(0, 0, 10, 10) {}
};

class WindowStackTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        SceneObjects().game.Make(nullptr, 0, 0, 800, 600);
        for (auto& w : windows) w = std::make_unique<StackWindow>();
    }
    std::vector<MenuWindow*> Stack() const {
        std::vector<MenuWindow*> out(g_game->window_stack, g_game->window_stack + g_game->window_count);
        return out;
    }
    StackWindow* W(int i) { return windows[i].get(); }
    std::unique_ptr<StackWindow> windows[52];
};

TEST_F(WindowStackTest, ShowMovesToFrontHideClosesTheGap) {
    W(0)->Show(true);
    W(1)->Show(true);
    W(2)->Show(true);
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{W(2), W(1), W(0)}));

    // Showing a window already in the stack moves it to the front, count unchanged.
    W(0)->Show(true);
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{W(0), W(2), W(1)}));
    W(0)->Show(true);
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{W(0), W(2), W(1)}));

    // Hiding removes it and clears the freed last entry.
    W(2)->Show(false);
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{W(0), W(1)}));
    EXPECT_EQ(g_game->window_stack[2], nullptr);
    // A hidden window that is not in the stack changes nothing.
    W(2)->Show(false);
    W(3)->Show(false);
    EXPECT_EQ(Stack(), (std::vector<MenuWindow*>{W(0), W(1)}));
    W(1)->Show(false);
    W(0)->Show(false);
    EXPECT_TRUE(Stack().empty());
    EXPECT_EQ(g_game->window_stack[0], nullptr);
}

TEST_F(WindowStackTest, AFullStackClosesItsBackWindowForANewOne) {
    for (int i = 0; i < WinGame::kWindowStackSize; ++i) W(i)->Show(true);
    ASSERT_EQ(g_game->window_count, 50);
    EXPECT_EQ(g_game->window_stack[0], W(49));
    EXPECT_EQ(g_game->window_stack[49], W(0));

    // A newly shown window comes to the front: drawn and taking input. The
    // window at the back closes, so no shown window is left off the stack.
    W(50)->Show(true);
    EXPECT_TRUE(W(50)->IsShown());
    EXPECT_EQ(g_game->window_count, 50);
    EXPECT_EQ(g_game->window_stack[0], W(50));
    EXPECT_EQ(g_game->window_stack[49], W(1));
    EXPECT_FALSE(W(0)->IsShown());
    for (int i = 0; i < 52; ++i) {
        const std::vector<MenuWindow*> s = Stack();
        const bool listed = std::find(s.begin(), s.end(), W(i)) != s.end();
        EXPECT_EQ(listed, W(i)->IsShown()) << i;
    }

    // The bottom window can still come to the front, and after a window leaves
    // there is room for one more without closing any.
    W(1)->Show(true);
    EXPECT_EQ(g_game->window_stack[0], W(1));
    EXPECT_EQ(g_game->window_stack[49], W(2));
    W(10)->Show(false);
    EXPECT_EQ(g_game->window_count, 49);
    W(51)->Show(true);
    EXPECT_EQ(g_game->window_count, 50);
    EXPECT_EQ(g_game->window_stack[0], W(51));
    EXPECT_TRUE(W(2)->IsShown());
}

TEST_F(WindowStackTest, NoGameOrNoWindowChangesNothing) {
    UpdateWindowStack(nullptr);
    EXPECT_EQ(g_game->window_count, 0);
    SceneObjects().game.Reset();
    W(0)->Show(true);  // no crash without a game
    EXPECT_TRUE(W(0)->IsShown());
}

}  // namespace
