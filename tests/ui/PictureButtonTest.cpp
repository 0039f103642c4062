// PictureButton: the numbered pictures of a folder with the shared fallback,
// the picture each state draws and the caption box's offset.
#include <gtest/gtest.h>

#include <string>

#include "ImageButtonFixtures.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/UiFixture.h"
#include "ui/PictureButton.h"
#include "ui/TcbImage.h"

using namespace picture_test;
using namespace button_test;

namespace {

class PictureButtonTest : public UiFixture {};

Bytes SolidTcb(int w, int h, int colour) { return BuildTcb(Solid(w, h, kFrameColours[colour])); }

}  // namespace

TEST_F(PictureButtonTest, ConstructionMakesTheEmptyPictures) {
    PictureButton b(nullptr, 1, 2, 0, 0, 2, "Map");
    EXPECT_EQ(b.picture_count, 2);
    ASSERT_NE(b.pictures, nullptr);
    EXPECT_FALSE(b.pictures[0].HasPicture());
    EXPECT_EQ(b.state, 1);
    EXPECT_EQ(b.caption_len, 3);
    PictureButton none(nullptr, 0, 0, 0, 0, -3);
    EXPECT_EQ(none.picture_count, 0);
    none.LoadPictures("menu/main");  // nothing happens
    EXPECT_EQ(none.geom.w, 0);
    WCanvas canvas(10, 10);
    EXPECT_EQ(none.Draw(&canvas, 0, 0, 255), 0);
    EXPECT_FALSE(AnyInk(canvas));
}

TEST_F(PictureButtonTest, LoadPicturesReadsTheNumberedFilesAndFallsBack) {
    MemoryPack pack({{"menu/main/team/1.tcb", SolidTcb(30, 20, 0)},
                     {"menu/main/team/2.tcb", SolidTcb(30, 20, 1)},
                     {"menu/main/half/1.tcb", SolidTcb(24, 14, 2)},
                     {"menu/pic/01.tcb", SolidTcb(9, 7, 4)}});
    PictureButton b(nullptr, 0, 0, 0, 0, 2, "Team");
    b.geom.dirty = 0;
    b.LoadPictures("menu/main/team");
    EXPECT_EQ(b.geom.w, 30);
    EXPECT_EQ(b.geom.h, 20);
    EXPECT_EQ(b.geom.dirty, 1);
    EXPECT_EQ(b.caption_hidden, 0);
    EXPECT_GT(b.font_height, 0);

    PictureButton half(nullptr, 0, 0, 0, 0, 2, "Half");
    half.LoadPictures("menu/main/half");  // 2.tcb is missing
    EXPECT_EQ(half.caption_hidden, 1);
    EXPECT_EQ(half.geom.w, 24);
    ASSERT_TRUE(half.pictures[1].HasPicture());
    EXPECT_EQ(half.pictures[1].w, 9);

    PictureButton gone(nullptr, 0, 0, 0, 0, 2);
    gone.LoadPictures(std::string(400, 'a').c_str());  // a folder longer than any path
    EXPECT_EQ(gone.caption_hidden, 1);
    EXPECT_EQ(gone.geom.w, 9);
    gone.LoadPictures(nullptr);
    EXPECT_EQ(gone.geom.w, 9);
}

TEST_F(PictureButtonTest, EachStateDrawsItsPicture) {
    MemoryPack pack({{"menu/main/a/1.tcb", SolidTcb(10, 10, 0)}, {"menu/main/a/2.tcb", SolidTcb(10, 10, 1)}});
    struct Case {
        int state, picture;
    } cases[] = {{1, 0}, {2, 1}, {3, 1}, {0, 1}};
    for (const Case& c : cases) {
        PictureButton b(nullptr, 3, 4, 0, 0, 2);
        b.LoadPictures("menu/main/a");
        b.state = c.state;
        WCanvas canvas(30, 30);
        b.Draw(&canvas, 5, 6, 255);
        EXPECT_EQ(b.color_index, c.picture) << c.state;
        EXPECT_EQ(canvas.PixelAt(8, 10), RgbToPixel(kFrameColours[c.picture])) << c.state;
        EXPECT_EQ(canvas.RemainingAt(7, 10), 255) << c.state;
    }
}

TEST_F(PictureButtonTest, CaptionBoxStartsLeftOfAndBelowTheButton) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    MemoryPack pack({{"menu/main/a/1.tcb", SolidTcb(40, 20, 0)}, {"menu/main/a/2.tcb", SolidTcb(40, 20, 1)}});
    PictureButton b(nullptr, 30, 5, 0, 0, 2, "Go");
    b.LoadPictures("menu/main/a");
    b.state = 2;
    WCanvas canvas(100, 60);
    b.Draw(&canvas, 4, 2, 255);
    WCanvas want(100, 60);
    b.DrawCaption(&want, 4 + 30 - 14, 2 + 5 + 10);
    EXPECT_TRUE(AnyInk(want));
    want.SetPos(34, 7);
    want.Draw(b.pictures[1].sprite, 3);
    EXPECT_TRUE(SameCanvas(canvas, want));
}
