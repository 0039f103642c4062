// The slider: pixels to values with the last pixel reaching the maximum,
// half-open hit rectangles, the thumb's placement and drag, and its drawing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WTypes.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/SliderBar.h"
#include "ui/TcaAnimation.h"

using namespace picture_test;

namespace {

constexpr char kPack[] = "menu/slidertest.dat";
constexpr char kThumb[] = "menu/slidertest/thumb.tca";  // two 8 x 6 frames
constexpr char kBack[] = "menu/slidertest/back.tca";    // one 40 x 10 frame

class SliderBarTest : public ::testing::Test {
protected:
    SliderBarTest()
        : pack_(kPack, {{kThumb, BuildTca({Solid(8, 6, 0xFF0000), Solid(8, 6, 0x00FF00)})},
                        {kBack, BuildTca({Solid(40, 10, 0x0000FF)})}}),
          window_(100, 50, 300, 300) {}

    // The bar's origin on screen is (110, 70).
    static LPARAM At(int dx, int dy) { return MakeMouseLParam(110 + dx, 70 + dy); }

    MemoryPack pack_;
    MenuWindow window_;
};

}  // namespace

TEST_F(SliderBarTest, PixelToValueReachesTheMaximumAtTheLastPixel) {
    struct Case {
        int max, pixel, value;
    } cases[] = {
        {9, 74, 9},     {9, 67, 8},    {9, 0, 0},
        {100, 74, 100}, {100, 73, 98}, {9, -5, 0},
        {9, 500, 9},    {0, 40, 0},    {2147483647, 74, 2147483647},
    };
    for (const Case& c : cases) {
        SliderBar bar(&window_, 10, 20, 75, 12, true);
        bar.SetMax(c.max);
        bar.SetPosFromPixel(c.pixel);
        EXPECT_EQ(bar.value, c.value) << c.max << " " << c.pixel;
    }
    // Through a press on the bar.
    SliderBar bar(&window_, 10, 20, 75, 12, true);
    bar.SetMax(9);
    EXPECT_EQ(bar.OnLButtonDown(0, At(67, 3)), 1);
    EXPECT_EQ(bar.value, 8);
    EXPECT_EQ(bar.dragging, 0);
    // A vertical bar measures along its height.
    SliderBar tall(&window_, 10, 20, 12, 75, false);
    tall.SetMax(9);
    EXPECT_EQ(tall.OnLButtonDown(0, At(3, 74)), 1);
    EXPECT_EQ(tall.value, 9);
    // No length: nothing changes.
    SliderBar flat(&window_, 10, 20, 0, 0, true);
    flat.SetMax(9);
    flat.value = 4;
    flat.SetPosFromPixel(3);
    EXPECT_EQ(flat.value, 4);
}

TEST_F(SliderBarTest, SetPosAndSetMaxClampAndReport) {
    SliderBar bar(&window_, 10, 20, 75, 12, true);
    std::vector<std::pair<int, int>> calls;
    bar.on_change = [&](int v, int m) { calls.push_back({v, m}); };
    bar.SetMax(9);
    bar.SetPos(20);
    EXPECT_EQ(bar.value, 9);
    EXPECT_EQ(bar.thumb_x, 75);  // no thumb picture: no centring
    bar.SetPos(-1);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{9, 9}, {0, 9}}));
    bar.SetMax(-4);
    EXPECT_EQ(bar.max, 0);
    bar.SetPos(3);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(bar.thumb_x, 0);
}

TEST_F(SliderBarTest, HalfOpenBarRectangle) {
    SliderBar bar(&window_, 10, 20, 75, 12, true);
    bar.SetMax(9);
    struct Case {
        int dx, dy;
        bool hit;
    } cases[] = {{0, 0, true}, {74, 11, true}, {75, 5, false}, {5, 12, false}, {-1, 5, false}, {5, -1, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar.OnLButtonDown(0, At(c.dx, c.dy)), c.hit ? 1 : 0) << c.dx << "," << c.dy;
        EXPECT_EQ(bar.OnLButtonUp(0, At(c.dx, c.dy)), c.hit ? 1 : 0) << c.dx << "," << c.dy;
    }
    bar.visible = 0;
    EXPECT_EQ(bar.OnLButtonDown(0, At(5, 5)), 0);
    EXPECT_EQ(bar.OnLButtonUp(0, At(5, 5)), 0);
}

TEST_F(SliderBarTest, ThumbIsCentredAndDragged) {
    SliderBar bar(&window_, 10, 20, 75, 20, true);
    EXPECT_FALSE(bar.LoadThumb("menu/slidertest/none.tca"));
    EXPECT_EQ(bar.thumb, nullptr);
    ASSERT_TRUE(bar.LoadThumb(kThumb));
    EXPECT_EQ(bar.thumb_y, 10 - 3);
    bar.SetMax(9);
    bar.SetPos(9);
    EXPECT_EQ(bar.thumb_x, 75 - 4);
    bar.SetPos(0);
    EXPECT_EQ(bar.thumb_x, -4);

    // The thumb's picture is half-open too: (-4..3, 7..12).
    EXPECT_EQ(bar.OnLButtonDown(0, At(3, 12)), 1);
    EXPECT_EQ(bar.dragging, 1);
    EXPECT_EQ(bar.value, 0);
    EXPECT_EQ(bar.OnMouseMove(0, At(67, 40)), 1);  // follows along the bar, no button test
    EXPECT_EQ(bar.value, 8);
    EXPECT_EQ(bar.OnMouseMove(0, At(300, 0)), 1);
    EXPECT_EQ(bar.value, 9);
    EXPECT_EQ(bar.OnLButtonUp(0, At(300, 0)), 0);  // released outside the bar
    EXPECT_EQ(bar.dragging, 0);
    EXPECT_EQ(bar.OnMouseMove(0, At(0, 0)), 0);
    EXPECT_EQ(bar.value, 9);

    // A point just past the thumb lies on the bar: it sets the value instead.
    bar.SetPos(0);
    EXPECT_EQ(bar.OnLButtonDown(0, At(4, 12)), 1);
    EXPECT_EQ(bar.dragging, 0);
    EXPECT_EQ(bar.value, 0);

    // A vertical slider centres across its width.
    SliderBar tall(&window_, 10, 20, 30, 75, false);
    ASSERT_TRUE(tall.LoadThumb(kThumb));
    EXPECT_EQ(tall.thumb_x, 15 - 4);
    tall.SetMax(3);
    tall.SetPos(3);
    EXPECT_EQ(tall.thumb_y, 75 - 3);
}

TEST_F(SliderBarTest, DrawAnimatesThumbOverBackground) {
    SliderBar bar(&window_, 10, 20, 75, 20, true);
    ASSERT_TRUE(bar.LoadThumb(kThumb));
    ASSERT_TRUE(bar.LoadBackground(kBack));
    EXPECT_EQ(bar.geom.w, 40);
    EXPECT_EQ(bar.geom.h, 10);
    bar.SetMax(10);
    bar.SetPos(5);  // thumb at 20 - 4 = 16; across it keeps 7 from its load
    const int tx = 110 + bar.thumb_x, ty = 70 + bar.thumb_y;

    WCanvas first(400, 400);
    first.Reset();
    first.change = 0;
    bar.Draw(&first);
    EXPECT_EQ(first.change, 1);
    EXPECT_EQ(bar.thumb_tick, 1);
    EXPECT_EQ(bar.back_tick, 0);  // one frame: wraps at once
    const uint16_t frame0 = first.PixelAt(tx, ty);
    const uint16_t back = first.PixelAt(110, 70);
    EXPECT_NE(frame0, back);
    EXPECT_EQ(first.RemainingAt(150, 70), 255);

    WCanvas second(400, 400);
    second.Reset();
    bar.Draw(&second);
    EXPECT_NE(second.PixelAt(tx, ty), frame0);
    EXPECT_EQ(bar.thumb_tick, 0);

    bar.visible = 0;
    WCanvas hidden(400, 400);
    hidden.Reset();
    bar.Draw(&hidden);
    EXPECT_EQ(hidden.RemainingAt(110, 70), 255);
    bar.Draw(nullptr);
}
