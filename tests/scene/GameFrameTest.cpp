// The game screen's frame: windows over the scene over the ground (front to
// back), the ground following the view, the keep-alive timing, and a map load
// while the render thread works.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "GameFrameFixture.h"
#include "SolidWindow.h"
#include "net/NetLink.h"
#include "platform/Clock.h"
#include "scene/GameWindowSet.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/NetTestUtil.h"
#include "support/SceneFixture.h"
#include "ui/DescPopup.h"
#include "ui/MenuWindow.h"
#include "ui/ViewOrigin.h"

namespace {

class GameFrameTest : public GameFrameFixtureOn<SceneFixture> {};

TEST_F(GameFrameTest, WindowsLieOverTheGroundWhichFollowsTheView) {
    GameMap& m = *g_game->map;
    ASSERT_TRUE(m.Load(map_test::MapPath(91).c_str()));
    m.SetViewCenter(40, 30);
    g_game->RebuildGroundNow();
    SolidWindow w(300, 200, 80, 60);
    g_game->window_stack[0] = &w;
    g_game->window_count = 1;
    WCanvas back(992, 728);
    g_game->Draw(&back);
    back.Clear(0);
    EXPECT_EQ(back.PixelAt(310, 210), 0xFFFF);                   // the window, over the ground
    const int ti = m.view_tx + 7 + 11, tj = m.view_ty + 7 - 11;  // a tile near the middle
    EXPECT_TRUE(GroundShowsTile(back, ti, tj));
    g_game->window_count = 0;

    // The player walks; the background renders keep the ground under the view.
    for (int step = 1; step <= 12; ++step) {
        SCOPED_TRACE(step);
        m.SetViewCenter(40 + step, 30);
        ASSERT_TRUE(WaitFor([&] { return g_game->ground->State() != 1; }, 60000));
        g_game->Draw(&back);
        back.Clear(0);
        EXPECT_TRUE(GroundShowsTile(back, m.view_tx + 7 + 11, m.view_ty + 7 - 11));
    }
    EXPECT_GE(g_game->ground->Flips(), 1);
}

// A full redraw asked for (focus back, a key) lasts one frame: the frames
// after it count as changed only where something changes.
TEST_F(GameFrameTest, AFullRedrawAskedForLastsOneFrame) {
    WCanvas back(992, 728);
    for (int f = 0; f < 3; ++f) {
        SCOPED_TRACE(f);
        g_game->redraw = f == 1 ? 1 : g_game->redraw;
        g_game->Draw(&back);
        back.Clear(0);
        EXPECT_EQ(g_game->redraw, 0);
    }
}

TEST_F(GameFrameTest, AMapLoadStopsTheBackgroundRenderFirst) {
    GameMap& m = *g_game->map;
    ASSERT_TRUE(m.Load(map_test::MapPath(91).c_str()));
    m.SetViewCenter(40, 30);
    g_game->RebuildGroundNow();
    for (int k = 0; k < 10; ++k) {
        m.SetViewCenter(k % 2 ? 40 : 58, 30);  // far enough to ask for a render
        ASSERT_TRUE(m.Load(map_test::MapPath(91).c_str()));
        EXPECT_EQ(g_game->ground->State(), 0);
        g_game->RebuildGroundNow();
    }
}

// A walk line sent since the last keep-alive counts as traffic: the frame takes
// its time instead of sending an empty line.
TEST_F(GameFrameTest, AWalkOrAnyOtherLinePutsOffTheKeepAlive) {
    ASSERT_TRUE(g_game->map->Load(map_test::MapPath(91).c_str()));
    struct Case {
        const char* name;
        uint32_t idle_ago, walk_ago, line_ago;  // line_ago 0: no line sent on this connection
        uint32_t expect_ago;  // idle_send_time after the frame, ms before `now`; 0: a keep-alive went out
    };
    const Case cases[] = {
        {"walked a second ago", 200000, 1000, 0, 1000},
        {"walked long ago, keep-alive due", 200000, 190000, 0, 0},
        {"walk older than the last line", 5000, 9000, 0, 5000},
        {"a command line two seconds ago", 200000, 190000, 2000, 2000},
        {"a command line long ago, keep-alive due", 200000, 190000, 180000, 0},
    };
    WCanvas back(992, 728);
    SceneObjects().net.Make();  // a link waiting for its greeting: lines are queued
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const uint32_t now = timeGetTime();
        g_game->idle_send_time = now - c.idle_ago;
        g_walkDriver.walk_line_at = now - c.walk_ago;
        g_net->last_line_at = c.line_ago ? now - c.line_ago : 0;
        g_game->Draw(&back);
        const uint32_t after = timeGetTime();
        if (c.expect_ago == 0)
            EXPECT_GE(g_game->idle_send_time, now);
        else
            EXPECT_EQ(g_game->idle_send_time, now - c.expect_ago);
        EXPECT_LE(g_game->idle_send_time, after);
    }
    g_walkDriver.walk_line_at = 0;
}

TEST(KeepAliveTest, AnEmptyLineAfter150SecondsWithoutOne) {
    struct Case {
        uint32_t now, last;
        bool due;
    };
    const Case cases[] = {
        {150000, 0, false},
        {150001, 0, true},
        {1000, 1000, false},
        // The tick wraps.
        {100, 0xFFFFFF00u, false},
        {150100, 0xFFFFFF00u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.now << " after " << c.last);
        EXPECT_EQ(WinGame::KeepAliveDue(c.now, c.last), c.due);
    }
}

// The red share of a white pixel under black dimming of `alpha`.
int RedUnder(int alpha) {
    WCanvas back(992, 728);
    g_game->DrawScreenOverlay(&back, alpha);
    back.Clear(0xFFFF);
    return back.PixelAt(500, 400) >> 11;
}

TEST_F(GameFrameTest, DimmingDarkensEverythingDrawnAfterIt) {
    struct Case {
        int alpha, red_min, red_max;
    } cases[] = {{0, 31, 31}, {-5, 31, 31}, {128, 14, 17}, {255, 0, 0}, {400, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.alpha);
        const int red = RedUnder(c.alpha);
        EXPECT_GE(red, c.red_min);
        EXPECT_LE(red, c.red_max);
    }
}

TEST_F(GameFrameTest, TheDyingHerosDimmingDeepensWithItsDeath) {
    auto owned = std::make_unique<Person>();
    Person& hero = *owned;
    hero.if_die = 1;
    hero.action = 3;
    struct Case {
        int cur, max, red_min, red_max;  // alpha = cur * 154 / max, at most 154
    } cases[] = {{0, 10, 31, 31}, {5, 10, 21, 23}, {10, 10, 11, 13}, {30, 10, 11, 13}, {3, 0, 11, 13}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cur << "/" << c.max);
        hero.cur_frame = c.cur;
        hero.maxframe = c.max;
        WCanvas back(992, 728);
        g_game->DrawDyingHero(&back, hero);
        back.Clear(0xFFFF);
        const int red = back.PixelAt(500, 400) >> 11;
        EXPECT_GE(red, c.red_min);
        EXPECT_LE(red, c.red_max);
    }
    // A hero that is not dying draws no dimming.
    hero.if_die = 0;
    WCanvas back(992, 728);
    g_game->DrawDyingHero(&back, hero);
    back.Clear(0xFFFF);
    EXPECT_EQ(back.PixelAt(500, 400), 0xFFFF);
}

// A solid window that counts the hovers the frame routes to it.
class HoverWindow : public SolidWindow {
public:
    using SolidWindow::SolidWindow;
    int OnHover(int hx, int hy) override {
        ++hovers;
        at_x = hx;
        at_y = hy;
        return 1;
    }
    int hovers = 0, at_x = 0, at_y = 0;
};

TEST_F(GameFrameTest, ARestingPointerReachesTheFrontWindowUnderIt) {
    HoverWindow front(100, 100, 200, 150), back_window(150, 120, 300, 200);
    g_game->window_stack[0] = &front;
    g_game->window_stack[1] = &back_window;
    g_game->window_count = 2;
    struct Case {
        const char* name;
        int x, y;
        uint32_t rested;  // ms since the last move
        int front_hovers, back_hovers;
    };
    const Case cases[] = {
        {"resting over both: the front one", 200, 150, 201, 1, 0},
        {"still moving", 200, 150, 200, 0, 0},
        {"resting over the back one only", 400, 250, 500, 0, 1},
        {"on the front one's edge: not inside", 100, 150, 500, 0, 0},
        {"over no window", 700, 500, 500, 0, 0},
    };
    WCanvas canvas(992, 728);
    // A still clock: on a busy machine the real one may pass the rest time
    // between setting the last move and the frame.
    FakeClockScope clock(100000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        front.hovers = back_window.hovers = 0;
        g_game->mouse_x = c.x;
        g_game->mouse_y = c.y;
        g_game->last_mouse_move_at = timeGetTime() - c.rested;
        if (g_game->desc_popup) g_game->desc_popup->subject = nullptr;
        g_game->Draw(&canvas);
        canvas.Clear(0);
        EXPECT_EQ(front.hovers, c.front_hovers);
        EXPECT_EQ(back_window.hovers, c.back_hovers);
        if (c.front_hovers) {
            EXPECT_EQ(front.at_x, c.x);
        }
        if (g_game->desc_popup && c.front_hovers + c.back_hovers > 0) {
            EXPECT_EQ(g_game->desc_popup->subject, c.front_hovers ? &front : &back_window);
        }
    }
    g_game->window_count = 0;
    g_game->window_stack[0] = g_game->window_stack[1] = nullptr;
}

TEST_F(GameFrameTest, TheLinkBoxPlacesItsCloseSquareOnlyWhenDrawn) {
    ASSERT_NE(g_game->desc_popup, nullptr);
    WCanvas canvas(992, 728);
    g_game->hint_box.shown = 1;
    g_game->hint_box.anchor_x = 200;
    g_game->hint_box.anchor_y = 300;
    g_game->hint_box.close_x = g_game->hint_box.close_y = 0;
    // No text yet: no box, so no square that would take presses at the origin.
    g_game->window_set->screen.hover_text[0] = 0;
    g_game->Draw(&canvas);
    EXPECT_EQ(g_game->hint_box.close_x, WinGame::kNoCloseSquare);
    EXPECT_EQ(g_game->hint_box.close_y, WinGame::kNoCloseSquare);
    // With its text the box stands on its anchor and its square at its top right.
    std::snprintf(g_game->window_set->screen.hover_text, 32, "A sword\nSharp");
    g_game->Draw(&canvas);
    const DescPopup::Rect r =
        g_game->desc_popup->DrawTextBox(&canvas, 200, 300, g_game->window_set->screen.hover_text, 2, 1, true);
    EXPECT_GT(r.right, r.left);
    EXPECT_EQ(g_game->hint_box.close_x, r.right - 15);
    EXPECT_EQ(g_game->hint_box.close_y, r.top);
    EXPECT_LE(r.bottom, 300);
    g_game->hint_box.shown = 0;
}

}  // namespace
