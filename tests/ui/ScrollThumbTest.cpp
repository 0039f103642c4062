// The track thumb: placement from its picture, presses on the track and the
// thumb (edges included), drags clamped to the track, the maximum and drawing.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WTypes.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/ScrollThumb.h"

using namespace picture_test;

namespace {

constexpr char kPack[] = "menu/thumbtest.dat";
constexpr char kThumb[] = "menu/thumbtest/thumb.tca";  // 10 x 20

class ScrollThumbTest : public ::testing::Test {
protected:
    ScrollThumbTest() : pack_(kPack, {{kThumb, BuildTca({MakeFrame(10, 20, 3, 0)})}}), window_(0, 0, 800, 600) {
        thumb_.on_change = [this](int v, int m) { calls_.push_back({v, m}); };
    }
    static LPARAM At(int x, int y) { return MakeMouseLParam(x, y); }

    MemoryPack pack_;
    MenuWindow window_;
    // Track (200, 100) 30 x 120: the thumb's top runs 100..200.
    ScrollThumb thumb_{&window_, 200, 100, 30, 120, kThumb};
    std::vector<std::pair<int, int>> calls_;
};

}  // namespace

TEST_F(ScrollThumbTest, ConstructionPlacesTheThumbAtTheTop) {
    EXPECT_EQ(thumb_.thumb_w, 10);
    EXPECT_EQ(thumb_.thumb_h, 20);
    EXPECT_EQ(thumb_.thumb_x, 200 + 15 - 5);
    EXPECT_EQ(thumb_.thumb_y, 100);
    EXPECT_EQ(thumb_.value, 0);
    EXPECT_EQ(thumb_.max, 0);
    ScrollThumb bare(&window_, 200, 100, 30, 120, nullptr);
    EXPECT_EQ(bare.thumb_w, 0);
    EXPECT_EQ(bare.thumb_y, 100);
}

TEST_F(ScrollThumbTest, PressOnTheTrackMovesTheThumb) {
    thumb_.SetMax(10);
    struct Case {
        int x, y;
        bool handled;
        int top, value;
    } cases[] = {
        {215, 150, true, 150, 5},                              // inside the track
        {200, 220, true, 200, 10},                             // bottom-left corner: edges included
        {230, 160, true, 160, 6},  {231, 160, false, 160, 6},  // right of the track
        {215, 221, false, 160, 6},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(thumb_.OnLButtonDown(0, At(c.x, c.y)), c.handled) << c.x << "," << c.y;
        EXPECT_EQ(thumb_.dragging, 0);
        EXPECT_EQ(thumb_.thumb_y, c.top) << c.x << "," << c.y;
        EXPECT_EQ(thumb_.value, c.value) << c.x << "," << c.y;
    }
    EXPECT_EQ(calls_, (std::vector<std::pair<int, int>>{{5, 10}, {10, 10}, {6, 10}}));
}

TEST_F(ScrollThumbTest, DragIsClampedToTheTrack) {
    thumb_.SetMax(100);
    EXPECT_TRUE(thumb_.OnLButtonDown(0, At(220, 120)));  // the thumb's bottom-right corner
    EXPECT_EQ(thumb_.dragging, 1);
    EXPECT_TRUE(calls_.empty());
    EXPECT_TRUE(thumb_.OnMouseMove(0, At(215, 125)));
    EXPECT_EQ(thumb_.thumb_y, 125);
    EXPECT_EQ(thumb_.value, 25);
    EXPECT_FALSE(thumb_.OnMouseMove(0, At(215, 400)));  // outside the track, still dragging
    EXPECT_EQ(thumb_.thumb_y, 200);
    EXPECT_EQ(thumb_.value, 100);
    EXPECT_FALSE(thumb_.OnMouseMove(0, At(215, 10)));
    EXPECT_EQ(thumb_.thumb_y, 100);
    EXPECT_EQ(thumb_.value, 0);
    EXPECT_FALSE(thumb_.OnLButtonUp(0, At(215, 10)));
    EXPECT_EQ(thumb_.dragging, 0);
    EXPECT_TRUE(thumb_.OnMouseMove(0, At(215, 150)));  // no drag: nothing moves
    EXPECT_EQ(thumb_.thumb_y, 100);
    EXPECT_TRUE(thumb_.OnLButtonUp(0, At(215, 150)));
}

TEST_F(ScrollThumbTest, SetMaxIgnoresNegativesAndLowersTheValue) {
    thumb_.SetMax(-1);
    EXPECT_EQ(thumb_.max, 0);
    EXPECT_TRUE(calls_.empty());
    thumb_.SetMax(10);
    thumb_.value = 8;
    thumb_.SetMax(5);
    EXPECT_EQ(thumb_.value, 5);
    EXPECT_EQ(calls_, (std::vector<std::pair<int, int>>{{5, 5}}));
    thumb_.SetMax(7);  // a value below the maximum stays, unreported
    EXPECT_EQ(thumb_.value, 5);
    EXPECT_EQ(calls_.size(), 1u);
}

TEST_F(ScrollThumbTest, NoOwnerNoCallbackAndShortTrack) {
    ScrollThumb orphan(nullptr, 0, 0, 30, 120, kThumb);
    int calls = 0;
    orphan.on_change = [&](int, int) { ++calls; };
    orphan.SetMax(4);
    orphan.OnLButtonDown(0, At(2, 110));
    EXPECT_EQ(orphan.value, 4);
    EXPECT_EQ(calls, 0);

    // A track shorter than the thumb: no division, the value stays in range.
    ScrollThumb stub(&window_, 0, 50, 30, 10, kThumb);
    stub.SetMax(9);
    EXPECT_TRUE(stub.OnLButtonDown(0, At(2, 52)));  // a track point outside the thumb column
    EXPECT_GE(stub.value, 0);
    EXPECT_LE(stub.value, 9);
    EXPECT_TRUE(stub.OnLButtonDown(0, At(15, 55)));  // on the thumb
    EXPECT_TRUE(stub.OnMouseMove(0, At(15, 58)));
    EXPECT_GE(stub.value, 0);
    EXPECT_LE(stub.value, 9);
}

TEST_F(ScrollThumbTest, DrawsTheFirstFrameAtTheThumb) {
    WCanvas canvas(400, 400);
    canvas.Reset();
    canvas.change = 0;
    thumb_.thumb_y = 130;
    thumb_.Draw(&canvas);
    EXPECT_EQ(canvas.change, 1);
    EXPECT_EQ(canvas.RemainingAt(210, 130), 0);
    EXPECT_EQ(canvas.RemainingAt(219, 148), 0);
    EXPECT_EQ(canvas.RemainingAt(209, 130), 255);
    EXPECT_EQ(canvas.RemainingAt(210, 129), 255);

    ScrollThumb bare(&window_, 200, 100, 30, 120, "menu/thumbtest/none.tca");
    WCanvas empty(400, 400);
    empty.Reset();
    empty.change = 0;
    bare.Draw(&empty);
    EXPECT_EQ(empty.change, 0);
    EXPECT_EQ(empty.RemainingAt(215, 100), 255);
}
