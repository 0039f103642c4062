// The image buttons: the frame drawn for each state, the size taken from the
// picture, a missing picture, the shared picture left to its owner, and the
// repaint marks of a draw.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/TcaAnimation.h"
#include "ui/UiImageButton.h"
#include "ui/UiSharedImageButton.h"

using namespace picture_test;

namespace {

const uint32_t kColours[4] = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00};

std::vector<uint8_t> SolidTca(int frames, int w, int h) {
    std::vector<RgbaImage> images;
    for (int f = 0; f < frames; ++f) {
        RgbaImage img(w, h);
        img.Fill(kColours[f]);
        images.push_back(img);
    }
    return BuildTca(images);
}

// The colour frame f of `anim` leaves at its top-left pixel.
uint16_t FramePixel(TcaAnimation& anim, int f) {
    WCanvas c(32, 32);
    c.Reset();
    c.SetPos(0, 0);
    anim.frames[size_t(f)].SetUserData(255);
    c.Draw(anim.frames[size_t(f)], 0);
    return c.PixelAt(0, 0);
}

class UiImageButtonTest : public ::testing::Test {
protected:
    UiImageButtonTest()
        : pack("menu.dat", {{"menu/test/four.tca", SolidTca(4, 12, 8)}, {"menu/test/three.tca", SolidTca(3, 10, 6)}}) {}

    // Draws the button on a fresh frame; the pixel at its screen origin.
    uint16_t DrawAt(UiImageButtonBase& b, int* result = nullptr) {
        canvas.Reset();
        const int r = b.Render(&canvas, 0, 255);
        if (result) *result = r;
        return canvas.PixelAt(b.GetScreenX(), b.GetScreenY());
    }

    MemoryPack pack;
    MenuWindow win{10, 20, 200, 200};
    WCanvas canvas{200, 200};
};

}  // namespace

TEST_F(UiImageButtonTest, EachStateDrawsItsFrameAndTheButtonTakesTheFrameSize) {
    UiImageButton b(&win, 5, 6, 1, 1, "menu/test/four.tca");
    ASSERT_TRUE(b.HasFrames());
    EXPECT_EQ(b.geom.w, 12);
    EXPECT_EQ(b.geom.h, 8);
    TcaAnimation& anim = *b.GetPicture()->GetAnim();
    const LPARAM on = MakeMouseLParam(20, 30), off = MakeMouseLParam(100, 100);
    for (int f = 1; f < 4; ++f) ASSERT_NE(FramePixel(anim, f), FramePixel(anim, f - 1));

    int r = 0;
    EXPECT_EQ(DrawAt(b, &r), FramePixel(anim, 0));
    EXPECT_EQ(r, 1);
    b.OnMouseMove(0, on);
    EXPECT_EQ(DrawAt(b), FramePixel(anim, 1));
    b.OnLButtonDown(0, on);
    EXPECT_EQ(DrawAt(b), FramePixel(anim, 2));
    b.OnLButtonUp(0, off);
    b.OnMouseMove(0, off);
    EXPECT_EQ(DrawAt(b), FramePixel(anim, 0));
    b.SetEnabled(false);
    EXPECT_EQ(DrawAt(b), FramePixel(anim, 3));
    EXPECT_EQ(b.OnLButtonDown(0, on), 0);
    EXPECT_EQ(canvas.RemainingAt(b.GetScreenX() - 1, b.GetScreenY()), 255);  // nothing left of it

    // The frame takes the alpha, drawn with the given mode.
    b.SetEnabled(true);
    canvas.Reset();
    EXPECT_EQ(b.Render(&canvas, 3, 77), 1);
    EXPECT_EQ(anim.frames[0].GetUserData(), 77);
    EXPECT_GT(canvas.RemainingAt(b.GetScreenX(), b.GetScreenY()), 0);  // blended, not covered
}

TEST_F(UiImageButtonTest, AThreeFramePictureKeepsItsLastFrameWhenDisabled) {
    UiImageButton b(&win, 5, 6, 1, 1, "menu/test/three.tca");
    TcaAnimation& anim = *b.GetPicture()->GetAnim();
    b.OnLButtonDown(0, MakeMouseLParam(16, 27));
    EXPECT_EQ(DrawAt(b), FramePixel(anim, 2));
    b.SetEnabled(false);
    EXPECT_EQ(DrawAt(b), FramePixel(anim, 2));
    EXPECT_EQ(b.GetPicture()->GetFrame(), 2);
}

TEST_F(UiImageButtonTest, HiddenOrPictureLessButtonsDrawNothingButPictureLessOnesClick) {
    UiImageButton hidden(&win, 5, 6, 1, 1, "menu/test/four.tca");
    hidden.SetVisible(false);
    int r = -1;
    DrawAt(hidden, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(canvas.RemainingAt(hidden.GetScreenX(), hidden.GetScreenY()), 255);

    UiImageButton missing(&win, 5, 6, 30, 15, "menu/test/none.tca");
    EXPECT_FALSE(missing.HasFrames());
    EXPECT_EQ(missing.geom.w, 30);  // the size stays as constructed
    EXPECT_EQ(missing.geom.h, 15);
    DrawAt(missing, &r);
    EXPECT_EQ(r, 0);
    EXPECT_EQ(missing.Render(nullptr, 0, 255), 0);
    int clicks = 0;
    missing.CallbackSlot::Set([&clicks](int, int) { ++clicks; });
    EXPECT_EQ(missing.OnLButtonDown(0, MakeMouseLParam(40, 40)), 1);
    EXPECT_EQ(missing.OnLButtonUp(0, MakeMouseLParam(40, 40)), 1);
    EXPECT_EQ(clicks, 1);

    // A later load that fails keeps the picture held before.
    EXPECT_TRUE(missing.LoadImage("menu/test/three.tca"));
    EXPECT_EQ(missing.geom.w, 10);
    EXPECT_FALSE(missing.LoadImage("menu/test/none.tca"));
    EXPECT_TRUE(missing.HasFrames());
    EXPECT_FALSE(missing.LoadImage(nullptr));
}

TEST_F(UiImageButtonTest, SharedButtonDrawsAPictureItDoesNotOwn) {
    auto anim = std::make_unique<TcaAnimation>();
    ASSERT_EQ(anim->Load("menu/test/four.tca"), 0);
    {
        UiSharedImageButton b(&win, 5, 6, 3, 3, anim.get());
        EXPECT_EQ(b.geom.w, 12);
        EXPECT_EQ(b.GetPicture()->GetAnim(), anim.get());
        EXPECT_EQ(DrawAt(b), FramePixel(*anim, 0));
        b.SetImage(nullptr);  // no picture: size kept, nothing drawn
        EXPECT_EQ(b.geom.w, 12);
        int r = -1;
        DrawAt(b, &r);
        EXPECT_EQ(r, 0);
        b.SetImage(anim.get());
    }
    EXPECT_NE(anim->frames, nullptr);  // still the caller's
    UiSharedImageButton none(&win, 5, 6, 7, 9, nullptr);
    EXPECT_EQ(none.geom.w, 7);
    EXPECT_FALSE(none.HasFrames());
}

TEST_F(UiImageButtonTest, DrawClearsDirtyAndRemembersItsOrigin) {
    UiImageButton b(&win, 5, 6, 1, 1, "menu/test/four.tca");
    canvas.change = 0;
    canvas.Reset();
    b.Render(&canvas, 0, 255);
    EXPECT_EQ(b.geom.dirty, 0);
    EXPECT_EQ(b.geom.draw_depth, 0);
    EXPECT_EQ(b.geom.last_x, 15);
    EXPECT_EQ(b.geom.last_y, 26);
    EXPECT_EQ(canvas.change, 0);  // restored after the draw

    // The same place again: nothing to repaint.
    canvas.Reset();
    b.Render(&canvas, 0, 255);
    EXPECT_EQ(b.geom.dirty, 0);
    // The window moved: the draw repaints and remembers the new origin.
    win.x = 40;
    canvas.Reset();
    b.Render(&canvas, 0, 255);
    EXPECT_EQ(b.geom.last_x, 45);
    EXPECT_EQ(b.geom.dirty, 0);
    EXPECT_NE(canvas.RemainingAt(45, 26), 255);
}
