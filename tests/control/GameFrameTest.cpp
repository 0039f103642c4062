// The game screen's frame with the controls: the trail a held walking button
// leaves, and the main bar's mail and friend buttons the frame animates.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "control/Walking.h"
#include "core/InputState.h"
#include "scene/GameFrameFixture.h"
#include "scene/GameWindowSet.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "ui/MenuButton.h"
#include "ui/PictureButton.h"
#include "ui/ViewOrigin.h"

namespace {

class GameFrameTest : public GameFrameFixtureOn<ControlFixture> {};

TEST_F(GameFrameTest, AHeldWalkingButtonLeavesATrailThatFadesAfterTheRelease) {
    SceneObjects().role_attr.Make();
    struct Case {
        int swap;
        uint8_t left, right;
        uint32_t held_ms;
        int keep;
    } cases[] = {
        {0, 1, 0, 501, 1}, {0, 1, 0, 500, 0}, {0, 0, 1, 900, 0}, {1, 0, 1, 900, 1}, {1, 1, 0, 900, 0}, {0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "swap " << c.swap << " left " << int(c.left) << " ms " << c.held_ms);
        g_roleAttr->keep_moving = 0;
        g_walker.mouse_swap = c.swap;
        g_leftHeld = c.left;
        g_rightHeld = c.right;
        g_leftHeldTime = g_rightHeldTime = 10000;
        g_game->UpdateKeepMoving(10000 + c.held_ms);
        EXPECT_EQ(g_roleAttr->keep_moving, c.keep);
    }
    g_walker.mouse_swap = 0;
    g_leftHeld = g_rightHeld = 0;

    // Points join once a frame while the player keeps moving, and age out
    // (3 frames per animation frame) once it stops.
    auto owned = std::make_unique<Person>();
    Person& hero = *owned;
    hero.x = 40;
    hero.y = 30;
    g_game->mouse_trail.SetFrameCount(2);
    WCanvas back(992, 728);
    g_roleAttr->keep_moving = 1;
    for (int i = 0; i < 3; ++i) g_game->DrawMouseTrail(&back, hero, ViewOrigin{});
    EXPECT_EQ(g_game->mouse_trail.Points().size(), 3u);
    g_roleAttr->keep_moving = 0;
    for (int i = 0; i < 6; ++i) g_game->DrawMouseTrail(&back, hero, ViewOrigin{});
    EXPECT_TRUE(g_game->mouse_trail.Points().empty());
    SceneObjects().role_attr.Reset();
}

TEST_F(GameFrameTest, NewMailBlinksTheMailButtonAndAFriendsMessageMakesTheFriendButtonJump) {
    WCanvas canvas(992, 728);
    GameScreenState& s = g_game->window_set->screen;
    MenuButton* mail = g_game->mail_button.get();
    PictureButton* friends = g_game->main_bar_buttons[WinGame::kFriendButton].get();
    ASSERT_NE(mail, nullptr);
    ASSERT_NE(friends, nullptr);
    const int fx = friends->geom.x, fy = friends->geom.y;
    s.mail_kind = 1;
    s.friend_notice = 1;
    std::vector<int> states;
    int jumps = 0;
    for (int frame = 0; frame < 20; ++frame) {
        g_game->Draw(&canvas);
        canvas.Clear(0);
        states.push_back(mail->state);
        jumps += g_game->friend_jump_tick == 1 ? 1 : 0;
        // Each jump is undone within its own frame.
        EXPECT_EQ(friends->geom.x, fx);
        EXPECT_EQ(friends->geom.y, fy);
    }
    // Lit for ten frames, normal for ten.
    EXPECT_EQ(states[0], StateButton::kNormal);
    EXPECT_EQ(states[9], StateButton::kNormal);
    EXPECT_EQ(states[10], StateButton::kHover);
    EXPECT_EQ(states[19], StateButton::kHover);
    EXPECT_EQ(jumps, 2);
    // The mail read: the button rests.
    s.mail_kind = 0;
    s.friend_notice = 0;
    g_game->Draw(&canvas);
    EXPECT_EQ(mail->state, StateButton::kNormal);
}

}  // namespace
