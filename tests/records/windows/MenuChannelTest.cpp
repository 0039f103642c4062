// The chat channel window as the role attribute records make it: the states
// they set, the channel flag of the game and the "set" line a click sends.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "records/RecordFeed.h"
#include "scene/PersonPaint.h"
#include "support/PictureFixtures.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using record_feed::Feed;

using teamtest::At;
using teamtest::Sent;

RecordBuilder Switch(int row, int state) { return RecordBuilder::Short(61).U8(uint8_t(130 + row)).U8(uint8_t(state)); }

class MenuChannelTest : public teamtest::TeamWindowFixtureOn<GlobalsFixture> {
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

}  // namespace
