// The map view: where the view lies for the player's cell, and when it asks for
// a new pre-rendered ground (the margin test).
#include <gtest/gtest.h>

#include "MapDrawFixture.h"

namespace {

using map_draw::MapDrawFixture;
using map_draw::TileCentre;

class MapViewTest : public MapDrawFixture {};

TEST_F(MapViewTest, ViewOriginForKnownCells) {
    struct Case {
        int tile_w, x, y;
        int view_tx, view_ty, cell_x, cell_y, origin_px, origin_py;
    };
    const Case cases[] = {
        {60, 40, 30, 12, 32, 29, 40, -26, 0},
        // Negative sums round toward minus infinity; the cell toward zero.
        {60, 0, 0, 12, -28, -10, 10, -26, 0},
        // An odd width moves the view 16 pixels down.
        {61, 40, 30, 12, 31, 29, 40, -58, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "tile_w " << c.tile_w << " cell " << c.x << "," << c.y);
        map->SetSize(c.tile_w, 60);
        map->SetViewCenter(c.x, c.y);
        EXPECT_EQ(map->view_tx, c.view_tx);
        EXPECT_EQ(map->view_ty, c.view_ty);
        EXPECT_EQ(map->view_cell_x, c.cell_x);
        EXPECT_EQ(map->view_cell_y, c.cell_y);
        EXPECT_EQ(map->origin_px, c.origin_px);
        EXPECT_EQ(map->origin_py, c.origin_py);
    }
}

// A fixed tile moves 48 pixels left for each step right and 32 pixels down for
// each step up (the walking grid's y points up the screen), for even and odd
// map widths: the view follows the hero without jumps.
TEST_F(MapViewTest, ViewFollowsTheHero) {
    for (int w : {60, 61, 100, 77}) {
        map->SetSize(w, 80);
        map->SetViewCenter(40, 30);
        int x0 = 0, y0 = 0;
        TileCentre(*map, 30, 30, &x0, &y0);
        for (int dx = -7; dx <= 7; dx += 2)
            for (int dy = -6; dy <= 6; dy += 3) {
                SCOPED_TRACE(testing::Message() << "width " << w << " step " << dx << "," << dy);
                map->SetViewCenter(40 + dx, 30 + dy);
                int x = 0, y = 0;
                TileCentre(*map, 30, 30, &x, &y);
                EXPECT_EQ(x, x0 - 48 * dx);
                EXPECT_EQ(y, y0 + 32 * dy);
            }
    }
}

// After a render for view (tx, ty) the ground's origin is (tx - 10, ty); the
// view may drift by (a, b) tiles with -5 <= a + b <= 9 and -9 <= b - a <= 5
// before the next render is asked for.
TEST_F(MapViewTest, MarginThresholds) {
    PaintMap(200, 200, [](int, int) { return 1; });
    MapRenderThread& g = Ground(false);
    g.RebuildNow(100, 100);
    for (int a = -12; a <= 12; ++a)
        for (int b = -12; b <= 12; ++b) {
            SCOPED_TRACE(testing::Message() << "drift " << a << "," << b);
            const bool inside = a + b >= -5 && a + b <= 9 && b - a >= -9 && b - a <= 5;
            EXPECT_EQ(g.ViewMoved(100 + a, 100 + b), !inside);
            EXPECT_EQ(g.State(), inside ? 0 : 1);
            g.CancelBackground();
        }
}

TEST_F(MapViewTest, NoRenderIsAskedForWithoutUsableGround) {
    PaintMap(200, 200, [](int, int) { return 1; });
    MapRenderThread& g = Ground(false);
    // Before the first render.
    EXPECT_FALSE(g.ViewMoved(150, 150));
    // NoDraw: never, whatever the view does.
    g.RebuildNow(100, 100);
    g.no_draw = true;
    for (int k = 0; k < 50; ++k) EXPECT_FALSE(g.ViewMoved(100 + k, 100 - k));
    g.no_draw = false;
    // Invalidated (a jump is on its way).
    g.Invalidate();
    EXPECT_FALSE(g.ViewMoved(150, 150));
    // While one render is pending, no second one is asked for.
    g.RebuildNow(100, 100);
    EXPECT_TRUE(g.ViewMoved(130, 100));
    EXPECT_FALSE(g.ViewMoved(160, 100));
    EXPECT_EQ(g.State(), 1);
}

TEST_F(MapViewTest, WalkingAcrossTheMapAsksForRendersAsTheViewLeavesTheMargin) {
    PaintMap(200, 200, [](int, int) { return 1; });
    MapRenderThread& g = Ground(false);
    map->SetViewCenter(100, 100);
    g.RebuildNow(map->view_tx, map->view_ty);
    int renders = 0;
    for (int x = 101; x < 160; ++x) {
        map->SetViewCenter(x, 100);
        if (g.State() == 1) {
            ASSERT_TRUE(g.RunPending());
            ++renders;
            EXPECT_EQ(g.Current().origin_tx, map->view_tx - 10);
            EXPECT_EQ(g.Current().origin_ty, map->view_ty);
        }
    }
    // 59 steps of 48 pixels, a render every few steps, never one per step.
    EXPECT_GE(renders, 3);
    EXPECT_LE(renders, 20);
}

}  // namespace
