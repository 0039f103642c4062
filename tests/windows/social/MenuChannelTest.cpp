// The chat channel window: its rows and states, the reset and the border of the
// game's frame pictures (the states from the role attribute records and the
// "set" line a click sends: tests/records/windows/MenuChannelTest.cpp).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/PersonPaint.h"
#include "support/PictureFixtures.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using teamtest::At;
using teamtest::Sent;

class MenuChannelTest : public teamtest::TeamWindowFixture {
protected:
    MenuChannel& C() { return *W().channel; }
};

TEST_F(MenuChannelTest, RowsAreClampedAndAnyNonZeroStateIsOn) {
    MenuChannel c(nullptr, 0, 0, 0, 0);
    c.SetChannelState(9, 1);
    EXPECT_EQ(c.channel_states[7], 1);
    c.SetChannelState(-2, 1);
    EXPECT_EQ(c.channel_states[0], 1);
    c.SetChannelState(0, 0);
    c.SetChannelState(7, -1);
    EXPECT_FALSE(c.AllChannelsOff());
    c.SetChannelState(7, 0);
    EXPECT_TRUE(c.AllChannelsOff());
}

TEST_F(MenuChannelTest, ANewWindowIsCentredByItsSizeAndARightClickHides) {
    MenuChannel c(nullptr, 0, 0, 0, 0);
    // Centred by the size it is drawn at, before any drawing.
    EXPECT_EQ(c.w, MenuChannel::kFrameW);
    EXPECT_EQ(c.h, MenuChannel::kFrameH);
    EXPECT_EQ(c.x, (800 - MenuChannel::kFrameW) / 2);
    EXPECT_EQ(c.y, (550 - MenuChannel::kFrameH) / 2);
    EXPECT_FALSE(c.IsShown());
    c.Show(true);
    c.channel_states[2] = 1;
    EXPECT_EQ(c.OnRButtonDown(0, At(401, 276)), 0);
    EXPECT_FALSE(c.IsShown());
    c.Open(0);
    EXPECT_TRUE(c.AllChannelsOff());
}

TEST_F(MenuChannelTest, TheBorderIsTheGamesFramePictures) {
    // The game's nine frame pictures (0 fill, 1..4 corners from the top-left
    // clockwise, 5 top, 6 bottom, 7 left, 8 right), 4 x 4 each in a colour of
    // their own; the game object drops them again at its teardown.
    const uint32_t colours[PersonPaint::kFramePieces] = {0x101010, 0xFF0000, 0x00FF00, 0x0000FF, 0xFFFF00,
                                                         0xFF00FF, 0x00FFFF, 0x808000, 0x008080};
    picture_test::MemoryPack::Members members;
    for (int k = 0; k < PersonPaint::kFramePieces; ++k) {
        RgbaImage img(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) img.Set(x, y, colours[k], 255);
        members["menu/frame" + std::to_string(k) + ".tcb"] = BuildTcb(img);
    }
    picture_test::MemoryPack pack("menu.dat", members);
    for (int k = 0; k < PersonPaint::kFramePieces; ++k) {
        g_personPaint.text_frame[k] = std::make_unique<TcbImage>();
        ASSERT_EQ(g_personPaint.text_frame[k]->Load(("menu/frame" + std::to_string(k) + ".tcb").c_str()), 0);
    }
    MenuChannel c(nullptr, 0, 0, 0, 0);
    c.SetPos(0, 0);
    WCanvas canvas(230, 100);
    canvas.Clear(0);
    c.Draw(&canvas);
    // 210 x 96 asked for, whole 4-pixel tiles between 4-pixel sides.
    EXPECT_EQ(c.w, 212);
    EXPECT_EQ(c.h, 96);
    struct Point {
        const char* name;
        int x, y, piece;
    };
    const Point points[] = {
        {"top-left corner", 2, 1, 1},     {"top edge", 100, 1, 5},     {"top-right corner", 209, 1, 2},
        {"left edge", 1, 40, 7},          {"fill", 100, 40, 0},        {"right edge", 209, 40, 8},
        {"bottom-left corner", 2, 93, 4}, {"bottom edge", 100, 93, 6}, {"bottom-right corner", 209, 93, 3},
    };
    for (const Point& p : points) {
        SCOPED_TRACE(p.name);
        EXPECT_EQ(canvas.PixelAt(p.x, p.y), RgbToPixel(colours[p.piece]));
    }
}

}  // namespace
