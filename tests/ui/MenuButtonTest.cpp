// MenuButton: loading its animation (with the shared fallback), the frame and
// caption colour each state draws, translucency, the draw at the window origin
// and the draw in screen coordinates.
#include <gtest/gtest.h>

#include <memory>

#include "ImageButtonFixtures.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/UiFixture.h"
#include "ui/MenuButton.h"
#include "ui/TcaAnimation.h"

using namespace picture_test;
using namespace button_test;

namespace {

class MenuButtonTest : public UiFixture {};

// The fallback of the shared pack: one 8 x 6 frame in the last frame colour.
MemoryPack::Members WithShared(MemoryPack::Members members) {
    members["menu/share/close.tca"] = BuildTca({Solid(8, 6, kFrameColours[4])});
    return members;
}

}  // namespace

TEST_F(MenuButtonTest, ConstructionValues) {
    MenuButton b(nullptr, 3, 4, 0, 0, "OK");
    ASSERT_NE(b.image, nullptr);
    EXPECT_EQ(b.image->frames, nullptr);
    EXPECT_EQ(b.state, 1);
    EXPECT_STREQ(b.tip, "");
    EXPECT_EQ(b.translucent, 0);
    EXPECT_FALSE(b.on_click);
    EXPECT_EQ(b.caption_len, 2);
    ASSERT_NE(b.font, nullptr);
    EXPECT_EQ(b.font->Desc().height, 12);
    EXPECT_EQ(b.font->Desc().width, 6);
    EXPECT_EQ(b.font->Desc().weight, 700);
    MenuButton plain(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(plain.font, nullptr);
}

TEST_F(MenuButtonTest, LoadImageSizesTheButtonFromFrameZeroOrFallsBack) {
    MemoryPack pack(
        WithShared({{"menu/test/ok.tca", BuildTca({Solid(40, 18, kFrameColours[0]), Solid(30, 10, kFrameColours[1])})},
                    {"menu/test/bad.tca", Bytes{'T', 'C', 'A', ' ', 1, 0}}}));
    MenuButton b(nullptr, 0, 0, 0, 0, "OK");
    b.geom.dirty = 0;
    b.LoadImage("menu/test/ok.tca");
    EXPECT_EQ(b.image->count, 2);
    EXPECT_EQ(b.geom.w, 40);
    EXPECT_EQ(b.geom.h, 18);
    EXPECT_EQ(b.geom.dirty, 1);
    EXPECT_EQ(b.caption_hidden, 0);
    EXPECT_GT(b.font_height, 0);  // the caption was centred in the new size
    EXPECT_EQ(b.caption_y, (18 - b.font_height) / 2);

    for (const char* path : {"menu/test/missing.tca", "menu/test/bad.tca"}) {
        MenuButton f(nullptr, 0, 0, 0, 0, "OK");
        f.LoadImage(path);
        EXPECT_EQ(f.caption_hidden, 1) << path;
        EXPECT_EQ(f.image->count, 1) << path;
        EXPECT_EQ(f.geom.w, 8) << path;
        EXPECT_EQ(f.geom.h, 6) << path;
    }
}

TEST_F(MenuButtonTest, WithoutEvenTheFallbackNothingBreaks) {
    MemoryPack pack({{"menu/test/x.tca", Bytes{'n', 'o'}}});
    MenuButton b(nullptr, 5, 5, 0, 0, "OK");
    b.LoadImage("menu/test/x.tca");
    EXPECT_EQ(b.caption_hidden, 1);
    EXPECT_EQ(b.geom.w, 0);
    WCanvas canvas(20, 20);
    for (int state = 0; state < 4; ++state) {
        b.state = state;
        EXPECT_EQ(b.Draw(&canvas, 0, 0, 255), 0);
        b.DrawAbsolute(&canvas);
    }
    EXPECT_FALSE(AnyInk(canvas));
    EXPECT_EQ(b.Draw(nullptr, 0, 0, 255), 0);
}

TEST_F(MenuButtonTest, EachStateDrawsItsFrameAndCaptionColour) {
    MemoryPack pack({{"menu/t/one.tca", SolidTca(1, 12, 8)},
                     {"menu/t/two.tca", SolidTca(2, 12, 8)},
                     {"menu/t/three.tca", SolidTca(3, 12, 8)},
                     {"menu/t/four.tca", SolidTca(4, 12, 8)}});
    struct Case {
        const char* path;
        int state;
        int frame;  // frame drawn, also the caption colour index
    } cases[] = {
        {"menu/t/one.tca", 0, 0},   {"menu/t/one.tca", 1, 0},   {"menu/t/one.tca", 2, 0},   {"menu/t/one.tca", 3, 0},
        {"menu/t/two.tca", 1, 0},   {"menu/t/two.tca", 2, 1},   {"menu/t/two.tca", 3, 1},   {"menu/t/two.tca", 0, 1},
        {"menu/t/three.tca", 1, 0}, {"menu/t/three.tca", 2, 1}, {"menu/t/three.tca", 3, 2}, {"menu/t/three.tca", 0, 2},
        {"menu/t/four.tca", 1, 0},  {"menu/t/four.tca", 2, 1},  {"menu/t/four.tca", 3, 2},  {"menu/t/four.tca", 0, 3},
    };
    for (const Case& c : cases) {
        MenuButton b(nullptr, 4, 6, 0, 0);
        b.LoadImage(c.path);
        b.state = c.state;
        WCanvas canvas(40, 40);
        EXPECT_EQ(b.Draw(&canvas, 10, 20, 99), 0);
        EXPECT_EQ(b.color_index, c.frame) << c.path << " state " << c.state;
        EXPECT_EQ(canvas.PixelAt(14, 26), RgbToPixel(kFrameColours[c.frame])) << c.path << " state " << c.state;
        EXPECT_EQ(canvas.RemainingAt(14, 26), 0) << "opaque: not translucent";
        EXPECT_EQ(canvas.RemainingAt(13, 26), 255) << "nothing left of the button";
        EXPECT_EQ(canvas.RemainingAt(25, 33), 0);
        EXPECT_EQ(canvas.RemainingAt(26, 33), 255);
    }
}

TEST_F(MenuButtonTest, CaptionIsDrawnOverTheFrameAndShiftedWhenPressed) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    MemoryPack pack({{"menu/t/three.tca", SolidTca(3, 40, 20)}});
    for (int state : {1, 2, 3, 0}) {
        MenuButton b(nullptr, 4, 6, 0, 0, "Go");
        b.LoadImage("menu/t/three.tca");
        b.state = state;
        const int f = b.FrameFor(3);
        WCanvas canvas(60, 40);
        b.Draw(&canvas, 2, 3, 255);
        // Expected: the caption alone, then the frame under it.
        WCanvas want(60, 40);
        b.color_index = f;
        b.DrawCaption(&want, 6, 9);
        EXPECT_TRUE(AnyInk(want));
        WSprite* frame = &b.image->frames[size_t(f)];
        frame->SetUserData(255);
        want.SetPos(6, 9);
        want.Draw(*frame, 3);
        EXPECT_TRUE(SameCanvas(canvas, want)) << "state " << state;
        // The pressed colour index (also a disabled button of three frames)
        // moves the caption one pixel right and down.
        WCanvas caption(60, 40), moved(60, 40);
        b.DrawCaption(&caption, 6, 9);
        b.pressed_index = 9;
        b.DrawCaption(&moved, f == 2 ? 7 : 6, f == 2 ? 10 : 9);
        EXPECT_TRUE(SameCanvas(caption, moved)) << "state " << state;
    }
}

TEST_F(MenuButtonTest, TranslucentButtonsUseTheGivenAlpha) {
    MemoryPack pack({{"menu/t/one.tca", SolidTca(1, 10, 10)}});
    struct Case {
        uint8_t translucent;
        int alpha;
        int remaining;
    } cases[] = {{0, 140, 0}, {1, 140, 255 - 140}, {1, 255, 0}, {1, 0, 255}};
    for (const Case& c : cases) {
        MenuButton b(nullptr, 0, 0, 0, 0);
        b.LoadImage("menu/t/one.tca");
        b.translucent = c.translucent;
        WCanvas canvas(20, 20);
        b.Draw(&canvas, 0, 0, c.alpha);
        EXPECT_NEAR(canvas.RemainingAt(5, 5), c.remaining, 1) << int(c.translucent) << " " << c.alpha;
    }
}

// A translucent button with a caption: the light caption of the hover and
// pressed states is read on the button's whole picture, the others' on the
// picture blended with the window behind it.
TEST_F(MenuButtonTest, ALightCaptionIsDrawnOnTheWholePicture) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    MemoryPack pack({{"menu/t/four.tca", SolidTca(4, 40, 20)}, {"menu/t/one.tca", SolidTca(1, 40, 20)}});
    struct Case {
        const char* path;
        const char* caption;
        int state;
        int remaining;  // left uncovered at the picture's corner
    } cases[] = {
        {"menu/t/four.tca", "Go", StateButton::kNormal, 255 - 140},
        {"menu/t/four.tca", "Go", StateButton::kHover, 0},
        {"menu/t/four.tca", "Go", StateButton::kPressed, 0},
        {"menu/t/four.tca", "Go", StateButton::kDisabled, 255 - 140},
        {"menu/t/four.tca", nullptr, StateButton::kHover, 255 - 140},  // no caption to read
        {"menu/t/one.tca", "Go", StateButton::kHover, 255 - 140},      // one frame: the normal colour
    };
    for (const Case& c : cases) {
        MenuButton b(nullptr, 0, 0, 0, 0, c.caption);
        b.LoadImage(c.path);
        b.translucent = 1;
        b.state = c.state;
        WCanvas canvas(60, 40);
        b.Draw(&canvas, 0, 0, 140);
        EXPECT_NEAR(canvas.RemainingAt(1, 1), c.remaining, 1)
            << c.path << " " << (c.caption ? c.caption : "(none)") << " state " << c.state;
    }
}

TEST_F(MenuButtonTest, DrawAbsoluteUsesTheButtonsOwnPositionAndNoCaption) {
    MemoryPack pack({{"menu/t/two.tca", SolidTca(2, 10, 10)}});
    MenuButton b(nullptr, 7, 9, 0, 0, "Go");
    b.LoadImage("menu/t/two.tca");
    b.state = 2;
    b.color_index = 3;
    WCanvas canvas(30, 30);
    b.DrawAbsolute(&canvas);
    EXPECT_EQ(b.color_index, 3);  // untouched
    EXPECT_EQ(canvas.RemainingAt(6, 9), 255);
    EXPECT_EQ(canvas.RemainingAt(7, 9), 0);
    EXPECT_EQ(canvas.PixelAt(7, 9), RgbToPixel(kFrameColours[1]));
    EXPECT_EQ(canvas.RemainingAt(17, 19), 255);

    b.translucent = 1;
    WCanvas faint(30, 30);
    b.DrawAbsolute(&faint);
    EXPECT_NEAR(faint.RemainingAt(10, 10), 255 - 140, 1);
}

TEST_F(MenuButtonTest, DrawTracksTheOriginAndClearsDirty) {
    MemoryPack pack({{"menu/t/one.tca", SolidTca(1, 10, 10)}});
    MenuButton b(nullptr, 0, 0, 0, 0);
    b.LoadImage("menu/t/one.tca");
    WCanvas canvas(40, 40);
    canvas.change = 0;
    b.Draw(&canvas, 12, 13, 255);
    EXPECT_EQ(b.geom.last_x, 12);
    EXPECT_EQ(b.geom.last_y, 13);
    EXPECT_EQ(b.geom.dirty, 0);
    EXPECT_EQ(b.geom.draw_depth, 0);
    EXPECT_EQ(canvas.change, 0);  // the redraw flag is given back

    b.SetPos(3, 4);
    EXPECT_EQ(b.geom.x, 3);
    EXPECT_EQ(b.geom.y, 4);
    EXPECT_EQ(b.geom.dirty, 1);
}

// Two buttons 18 pixels apart with 22-pixel pictures: the upper one ends where
// the lower one begins; buttons that do not overlap stay.
TEST_F(MenuButtonTest, StackAboveMovesAnOverlappingUpperButtonUpOnly) {
    struct Case {
        const char* name;
        int upper_x, upper_y, lower_x, lower_y;
        int want_upper_y;
    };
    const Case cases[] = {
        {"overlapping by 4", 164, 265, 164, 283, 261}, {"touching", 164, 261, 164, 283, 261},
        {"far apart", 164, 200, 164, 283, 200},        {"side by side", 20, 96, 84, 100, 96},
        {"upper is below", 164, 300, 164, 283, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuButton upper(nullptr, c.upper_x, c.upper_y, 64, 22), lower(nullptr, c.lower_x, c.lower_y, 64, 22);
        StackAbove(upper, lower);
        EXPECT_EQ(upper.geom.y, c.want_upper_y);
        EXPECT_EQ(upper.geom.x, c.upper_x);
        EXPECT_EQ(lower.geom.y, c.lower_y);
    }
}
