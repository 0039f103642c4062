// The chat channel window: the states from the role attribute records, the
// "set" line a click sends, the channel flag of the game, the reset and the
// border of the game's frame pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/PersonPaint.h"
#include "support/GlobalsFixture.h"  // the game objects (also picks the test program's libraries)
#include "support/PictureFixtures.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using teamtest::At;
using teamtest::Sent;

RecordBuilder Switch(int row, int state) { return RecordBuilder::Short(61).U8(uint8_t(130 + row)).U8(uint8_t(state)); }

class MenuChannelTest : public teamtest::TeamWindowFixture {
protected:
    MenuChannel& C() { return *W().channel; }
};

TEST_F(MenuChannelTest, AttributeRecordsMakeTheWindowAndSetTheChannelFlag) {
    EXPECT_FALSE(W().channel);
    Feed(Switch(3, 1));
    ASSERT_TRUE(W().channel);
    EXPECT_EQ(C().channel_states[3], 1);
    EXPECT_EQ(g_game->channel_state_flag, 1);
    Feed(Switch(3, 0));
    EXPECT_TRUE(C().AllChannelsOff());
    EXPECT_EQ(g_game->channel_state_flag, 0);
    // All eight at once, from bytes 9..16.
    Feed(RecordBuilder::Short(61).U8(166).Zeros(6).Bytes({1, 0, 0, 0, 0, 0, 0, 255}));
    EXPECT_EQ(C().channel_states[0], 1);
    EXPECT_EQ(C().channel_states[7], 255);
    EXPECT_EQ(g_game->channel_state_flag, 1);
    // A record cut before its states changes nothing.
    Feed(RecordBuilder::Short(61).U8(166).Zeros(6).Bytes({0, 0}));
    EXPECT_EQ(C().channel_states[0], 1);
}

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

TEST_F(MenuChannelTest, AClickAsksForTheOtherStateAndChangesNothingYet) {
    Feed(Switch(7, 0));
    MenuChannel& c = C();
    c.channel_states[1] = -1;
    c.on_picture->geom.w = c.on_picture->geom.h = 16;  // the test packs hold no pictures
    const int pw = c.on_picture->geom.w, ph = c.on_picture->geom.h;
    struct Case {
        const char* name;
        int rx, ry;
        std::vector<std::string> sent;
    };
    const Case cases[] = {
        {"an off row asks for 1", MenuChannel::kRowX[7] + 1, MenuChannel::kRowY[7] + 1, {"set rumor 1\r\n"}},
        {"a row of state -1 asks for 0", MenuChannel::kRowX[1], MenuChannel::kRowY[1], {"set chat 0\r\n"}},
        {"the picture's far corner counts", MenuChannel::kRowX[4] + pw, MenuChannel::kRowY[4] + ph, {"set ft 1\r\n"}},
        {"beside the pictures", 200, 5, {}},
    };
    for (const Case& c2 : cases) {
        SCOPED_TRACE(c2.name);
        EXPECT_EQ(c.OnLButtonDown(0, At(c.x + c2.rx, c.y + c2.ry)), 0);
        EXPECT_EQ(Sent(), c2.sent);
        EXPECT_EQ(g_dragWindow, &c);
        g_dragWindow = nullptr;
    }
    EXPECT_EQ(c.channel_states[7], 0);
}

// One meaning of a state everywhere: any state but 0 is drawn on, counted on
// (the channel flag, the chat filter) and clicked off.
TEST_F(MenuChannelTest, EveryStateButZeroIsOnAlike) {
    auto solid = [](uint32_t rgb) {
        const RgbaImage img = picture_test::Solid(12, 12, rgb);
        return BuildTca({img, img, img});
    };
    picture_test::MemoryPack pack(
        "menu/channel.dat", {{"menu/channel/yes.tca", solid(0x00FC00)}, {"menu/channel/no.tca", solid(0xF80000)}});
    Feed(Switch(7, 0));
    MenuChannel& c = C();
    c.on_picture->LoadImage("menu/channel/yes.tca");
    c.off_picture->LoadImage("menu/channel/no.tca");
    ASSERT_EQ(c.on_picture->geom.w, 12);
    c.SetPos(0, 0);
    struct Case {
        int state;
        bool on;
        const char* asks;
    } cases[] = {{0, false, "set chat 1\r\n"},
                 {1, true, "set chat 0\r\n"},
                 {255, true, "set chat 0\r\n"},
                 {-1, true, "set chat 0\r\n"}};
    WCanvas canvas(300, 120);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.state);
        for (int r = 0; r < MenuChannel::kRows; ++r) c.channel_states[r] = 0;
        c.channel_states[1] = k.state;
        canvas.Clear(0);
        c.Draw(&canvas);
        const uint16_t p = canvas.PixelAt(MenuChannel::kRowX[1] + 3, MenuChannel::kRowY[1] + 3);
        const int red = p >> 11, green = (p >> 6) & 31;
        EXPECT_EQ(green > red, k.on) << std::hex << p;
        EXPECT_EQ(c.RowOn(1), k.on);
        EXPECT_EQ(c.AllChannelsOff(), !k.on);
        c.OnLButtonDown(0, At(c.x + MenuChannel::kRowX[1] + 1, c.y + MenuChannel::kRowY[1] + 1));
        EXPECT_EQ(Sent(), std::vector<std::string>{k.asks});
    }
    g_dragWindow = nullptr;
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
