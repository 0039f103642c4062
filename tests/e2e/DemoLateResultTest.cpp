// A server whose results come late or never, met in the demo as a player
// meets it: Garrick's sharpening bar whose result never comes, and Edda's
// spoils chest whose first spin's result comes only after the next round has
// opened. The server is the demo's, with those two answers changed.
#include <gtest/gtest.h>

#include <string>

#include "DemoClientFixture.h"
#include "ui/NoticeBanner.h"
#include "windows/info/MenuProgress.h"
#include "windows/trade/MenuArk.h"

namespace {

using namespace demo_client;

constexpr int32_t kEdda = 0xbbb;
constexpr uint8_t kBreadTag = 3, kCapTag = 6;  // the spoils' tags in the demo's ring

class DemoLateResultTest : public DemoClientFixture {
protected:
    std::string ServerScript() override {
        std::string script = DemoClientFixture::ServerScript();
        // The sharpening's result is lost.
        script = Changed(script, "  send 90 u8:1 u8:1\n", "");
        // The first spin's result comes only with the next spin's, first and
        // a while before that one's own.
        script = Changed(script, "on line \"openbox\"\n  send 145 u8:4\n  send 145 u8:5 u8:3\n  game give 6\n",
                         "on line \"openbox\"\n  send 145 u8:4\n  call $ringspin\n"
                         "on call ringlost\n  set ringspin ringlate\n"
                         "on call ringlate\n  send 145 u8:5 u8:" +
                             std::to_string(kCapTag) +
                             "\n  wait 3000\n  send 145 u8:5 u8:" + std::to_string(kBreadTag) + "\n  game give 6\n");
        return "set ringspin ringlost\n" + script;
    }
    GameWindows& W() { return *g_game->windows; }
    std::string Notice() {
        const NoticeBanner* b = g_game->notice_banner.get();
        return b && b->IsShown() ? b->text : "";
    }
    // Frames until the game's clock has gone `ms` on (from the last frame's time).
    void FramesFor(uint32_t ms) { Frames(int(ms / kFrameMs) + 1); }

    // Edda's spoils chest from her dialogue, its key carried onto it, opened
    // on its ring; then Play.
    void SpinTheChest() {
        ASSERT_NO_FATAL_FAILURE(Talk(kEdda, "look bbb#", 6, "talk bbb# war", 1));
        ASSERT_NO_FATAL_FAILURE(Choose(4, 2, "talk bbb# chest", 2));
        ASSERT_TRUE(FramesUntil([&] { return W().ark && W().ark->IsShown(); })) << "no chest";
        MenuArk& chest = *W().ark;
        if (!W().item_wnd || !W().item_wnd->IsShown()) MainBarButton("item");
        ASSERT_TRUE(FramesUntil([&] { return W().item_wnd && W().item_wnd->IsShown(); }));
        ASSERT_NO_FATAL_FAILURE(PickUp("Rosewood Key"));
        size_t mark = Mark();
        Click(chest.x + MenuArk::kBoxShiftX + 60, chest.y + MenuArk::kBoxShiftY + chest.h / 2);
        ASSERT_TRUE(Answered(mark, " b01#", 8));
        ASSERT_TRUE(FramesUntil([&] { return chest.phase == MenuArk::kRingPhase; })) << "the chest never opened";
        mark = Mark();
        ClickButton(chest, *chest.play_button);
        ASSERT_TRUE(Answered(mark, "<- openbox\n", 1));
        ASSERT_EQ(chest.spinning, 1) << "Play did not spin the ring";
    }
};

// The bar fills for the sharpening's three seconds and waits its grace for
// the result; then a notice says none came and the bar is gone.
TEST_F(DemoLateResultTest, AProgressBarWhoseResultNeverComesClosesWithANotice) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    ASSERT_NO_FATAL_FAILURE(Talk(kGarrick, "look bba#", 0, "talk bba# sharpen", 1));
    ASSERT_TRUE(FramesUntil([&] { return W().progress && W().progress->IsShown(); })) << "no progress bar";
    MenuProgress& bar = *W().progress;
    const uint32_t ends = bar.start_time + bar.duration + MenuProgress::kResultGraceMs;
    ASSERT_EQ(bar.duration, 3000u);
    FramesFor(uint32_t(TimeDiff(ends, timeGetTime())) - 200);
    EXPECT_TRUE(bar.IsShown()) << "the bar closed before its grace ended";
    EXPECT_EQ(bar.state, MenuProgress::kRunning);
    EXPECT_EQ(bar.Filled(timeGetTime()), MenuProgress::kBarLength);
    FramesFor(400);
    EXPECT_FALSE(bar.IsShown()) << "the bar still waits for a result that never came";
    EXPECT_EQ(bar.state, MenuProgress::kIdle);
    EXPECT_EQ(Notice(), MenuProgress::kNoResultText);
}

// The first spin waits its limit for a result and gives up; the next round's
// spin then hears the first one's result, late, and a while after it its own:
// the ring stops on its own spoil, not on the late one's cell.
TEST_F(DemoLateResultTest, AGivenUpSpinsLateResultDoesNotStopTheNextSpin) {
    ASSERT_NO_FATAL_FAILURE(EnterWorld());
    // Edda's board stands down the south-east street.
    ASSERT_NO_FATAL_FAILURE(WalkTo(59, 36, "past the smithy"));
    ASSERT_NO_FATAL_FAILURE(WalkTo(62, 33, "down the south-east street"));
    ASSERT_NO_FATAL_FAILURE(SpinTheChest());
    MenuArk& chest = *W().ark;
    FramesFor(PrizeRingWindow::kResultLimitMs);
    ASSERT_FALSE(chest.IsShown()) << "the first spin did not give up";
    ASSERT_EQ(Notice(), PrizeRingWindow::kNoResultText);

    const int bread = InBag("Herb Bread");
    ASSERT_NO_FATAL_FAILURE(SpinTheChest());
    ASSERT_TRUE(FramesUntil([&] { return chest.spin_finished != 0; })) << "the second spin never stopped";
    ASSERT_GE(chest.winning, 1);
    ASSERT_LE(chest.winning, PrizeRingWindow::kCells);
    EXPECT_EQ(chest.cells[chest.winning - 1].tag, kBreadTag)
        << "the ring stopped on the given-up spin's spoil (tag " << int(chest.cells[chest.winning - 1].tag) << ")";
    EXPECT_TRUE(FramesUntil([&] { return InBag("Herb Bread") == bread + 1; })) << "no spoil in the bag";
    EXPECT_TRUE(chest.IsShown());
}

}  // namespace
