// Picture boxes: the picture centred in the box whatever its anchor, the
// truncating division when the box is smaller, and the cases that draw nothing.
#include <gtest/gtest.h>

#include <algorithm>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"
#include "ui/UiPictureBox.h"

using picture_test::MakeFrame;
using picture_test::MemoryPack;

namespace {

// The bounding box of the covered pixels, or w = 0 when nothing is covered.
struct Box {
    int x = 0, y = 0, w = 0, h = 0;
};
Box Covered(const WCanvas& c) {
    int x0 = c.GetW(), y0 = c.GetH(), x1 = -1, y1 = -1;
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x)
            if (c.RemainingAt(x, y) < 255) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    if (x1 < 0) return {};
    return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

}  // namespace

TEST(UiPictureBoxTest, PictureIsCentredWhateverItsAnchor) {
    // 8 x 6 opaque pictures (no margin), one placed by an anchor.
    MemoryPack pack({{"pic/plain.tcb", BuildTcb(MakeFrame(8, 6, 1, 0))},
                     {"pic/anchored.tcb", BuildTcb(MakeFrame(8, 6, 2, 0), true, 3, 2)}});
    MenuWindow win(40, 30, 200, 100);
    const struct {
        const char* path;
        int w, h;
        int x, y;
    } cases[] = {
        {"pic/plain.tcb", 20, 16, 40 + 5 + 6, 30 + 7 + 5},
        {"pic/anchored.tcb", 20, 16, 40 + 5 + 6, 30 + 7 + 5},
        {"pic/plain.tcb", 21, 17, 40 + 5 + 6, 30 + 7 + 5},  // (21 - 8) / 2 = 6
        {"pic/plain.tcb", 5, 3, 40 + 5 - 1, 30 + 7 - 1},    // (5 - 8) / 2 = -1, not -2
    };
    for (const auto& c : cases) {
        TcbImage img;
        ASSERT_EQ(img.Load(c.path), 0) << c.path;
        UiPictureBox box(&win, 5, 7, c.w, c.h, &img);
        WCanvas canvas(200, 120);
        EXPECT_EQ(box.Render(&canvas, 0, 255), 0);
        const Box got = Covered(canvas);
        EXPECT_EQ(got.x, c.x) << c.path << " " << c.w;
        EXPECT_EQ(got.y, c.y) << c.path << " " << c.w;
        EXPECT_EQ(got.w, 8);
        EXPECT_EQ(got.h, 6);
    }
}

TEST(UiPictureBoxTest, DrawsNothingWithoutAPicture) {
    MenuWindow win(0, 0, 100, 100);
    WCanvas canvas(100, 100);
    UiPictureBox none(&win, 0, 0, 10, 10, nullptr);
    EXPECT_EQ(none.Render(&canvas, 0, 255), 3);
    TcbImage empty;
    UiPictureBox unloaded(&win, 0, 0, 10, 10, &empty);
    EXPECT_EQ(unloaded.Render(&canvas, 0, 255), 3);
    EXPECT_EQ(Covered(canvas).w, 0);

    MemoryPack pack({{"pic/p.tcb", BuildTcb(MakeFrame(4, 4, 1, 0))}});
    TcbImage img;
    ASSERT_EQ(img.Load("pic/p.tcb"), 0);
    UiPictureBox box(&win, 0, 0, 10, 10, &img);
    EXPECT_EQ(box.Get(), &img);
    EXPECT_EQ(box.Draw(&canvas), 0);  // Draw is the base one
    EXPECT_EQ(Covered(canvas).w, 0);
    EXPECT_EQ(box.Render(&canvas, 0, 128), 0);  // blended mode; drawn
    EXPECT_EQ(Covered(canvas).w, 4);
    box.Set(nullptr);
    EXPECT_EQ(box.Render(&canvas, 0, 255), 3);
}
