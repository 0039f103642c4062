// The box-opening window and the prize ring it shares with the lottery: the
// key check, prize placement, the spin's timing, the held-back bag records and
// the box records.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "support/RingRecords.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/TcbImage.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuArkRingFixture.h"

namespace {

using ringtest::At;
using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuArkTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        ark = std::make_unique<MenuArk>(nullptr, 0, 0, 0, 0);
        ark->random = [this] { return next_random; };
    }
    void TearDown() override {
        ark.reset();
        RingFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        ark->OnArkMessage(p.View());
    }
    void Prize(uint8_t tag, int32_t id, int start, uint16_t icon = 512) {
        next_random = start;
        Feed(RingPrize(P(145), tag, id, icon, 3));
    }
    // A bag-slot record putting item `id` into bag position `pos`.
    static std::vector<uint8_t> BagRecord(int32_t id, uint8_t pos, int16_t count) {
        return RecordBuilder::Short(43)
            .I32(id)
            .U8(pos)
            .I16(512)
            .I16(count)
            .I8(1)
            .I8(0)
            .U8(1)
            .I8(0)
            .Text("Gem", 20)
            .Build();
    }
    void Hold(const std::vector<uint8_t>& r) { ark->DeferItemMessage(RecordView::Of(r.data(), r.size())); }
    ItemBag& Bag() { return *g_game->item_bag; }
    // Runs the spin frame by frame, 16 ms apart, until it stops or `ms` pass.
    int RunSpin(uint32_t ms) {
        int steps = 0;
        for (uint32_t t = 0; t < ms && !ark->spin_finished; t += 16) {
            g_fakeNow += 16;
            const int before = ark->current;
            ark->StepSpin(timeGetTime());
            if (ark->current != before) ++steps;
        }
        return steps;
    }
    std::unique_ptr<MenuArk> ark;
    int next_random = 0;
};

TEST_F(MenuArkTest, OnlyTheKeyOfTheBoxKindOpensIt) {
    struct Case {
        int phase, icon;
        bool opens;
    };
    for (Case c :
         {Case{0, 6701, true}, Case{0, 6703, false}, Case{1, 6703, true}, Case{2, 6705, true}, Case{2, 6701, false}}) {
        SCOPED_TRACE(c.phase * 10000 + c.icon);
        Feed(P(145).U8(1).U8(uint8_t(c.phase + 1)).I32(0x77));
        Bag().id[4] = 0x99;
        Bag().icon[4] = c.icon;
        Bag().picked_slot = 4;
        g_game->cursor->mode = 16;
        g_game->notice_banner->Hide();
        ark->OnLButtonDown(0, At(ark->x + MenuArk::kBoxShiftX + 100, ark->y + MenuArk::kBoxShiftY + 100));
        EXPECT_EQ(g_game->cursor->mode, 0);  // the item is dropped either way
        EXPECT_EQ(ark->box_state, c.opens ? 0 : 1);
        EXPECT_EQ(g_game->notice_banner->IsShown(), !c.opens);
        EXPECT_EQ(Sent(), c.opens ? std::vector<std::string>{"openbox 99# 77#\r\n"} : std::vector<std::string>{});
    }
    // Without a held item nothing happens.
    Feed(P(145).U8(1).U8(1).I32(0x77));
    g_game->cursor->mode = 0;
    ark->OnLButtonDown(0, At(ark->x + MenuArk::kBoxShiftX + 100, ark->y + MenuArk::kBoxShiftY + 100));
    EXPECT_EQ(ark->box_state, 1);
}

TEST_F(MenuArkTest, PrizesTakeFreeCellsAndAFullRingReplacesTheStartCell) {
    Prize(1, 101, 6);
    Prize(2, 102, 6);  // cell 6 (0-based) is taken: the next one
    Prize(3, 103, 7);  // 7 is taken: wraps to 0
    EXPECT_EQ(ark->cells[6].item_id, 101);
    EXPECT_EQ(ark->cells[7].item_id, 102);
    EXPECT_EQ(ark->cells[0].item_id, 103);
    EXPECT_EQ(ark->cells[0].Quality(), 3);
    EXPECT_STREQ(ark->cells[0].name, "Gem");
    EXPECT_TRUE(ark->HoldsPrize());
    for (int i = 4; i <= 8; ++i) Prize(uint8_t(i), 100 + i, 0);
    Prize(9, 109, 3);  // all eight taken: cell 3 is replaced
    EXPECT_EQ(ark->cells[3].item_id, 109);
    EXPECT_EQ(ark->cells[3].tag, 9);
    // An icon that is missing falls back to the common one.
    Prize(10, 110, 5, 4444);
    ASSERT_TRUE(ark->cells[5].ShowsIcon());
    EXPECT_EQ(ark->cells[5].icon->w, 8);
}

// Prizes land in random cells: the play button plays a ring with a prize in
// any cell, and a ring without a prize closes on a right click.
TEST_F(MenuArkTest, ARingWithAPrizeInAnyCellPlays) {
    struct Case {
        const char* name;
        int start;  // -1: no prize
        bool plays;
    };
    for (const Case& c :
         {Case{"no prize", -1, false}, Case{"a prize in cell 6", 5, true}, Case{"a prize in cell 1", 0, true}}) {
        SCOPED_TRACE(c.name);
        Feed(P(145).U8(1).U8(4).I32(1));  // the ring
        ark->box_state = 0;
        if (c.start >= 0) Prize(1, 101, c.start);
        ark->play_button->on_click();
        EXPECT_EQ(Sent(), c.plays ? std::vector<std::string>{"openbox\r\n"} : std::vector<std::string>{});
        ark->OnRButtonDown(0, 0);
        EXPECT_EQ(ark->IsShown(), c.plays);
    }
}

TEST_F(MenuArkTest, DescriptionsBelongToCellsOneToEight) {
    Prize(1, 101, 2);
    Feed(P(145).U8(3).I32(101).Raw("shiny"));
    Feed(P(145).U8(3).I32(555).Raw("nobody"));
    EXPECT_TRUE(ark->HasItemDesc(3));
    EXPECT_STREQ(ark->GetItemDesc(3), "shiny");
    for (int n : {0, 9, -1}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(ark->GetItemDesc(n), nullptr);
        EXPECT_FALSE(ark->HasItemDesc(n));
    }
    std::strcpy(ark->cells[0].desc, "X100");
    EXPECT_FALSE(ark->HasItemDesc(1));
}

TEST_F(MenuArkTest, TheSpinSpeedsUpSlowsDownAndStopsOnThePrize) {
    Feed(P(145).U8(1).U8(4).I32(1));  // straight to the ring
    for (int c = 0; c < 8; ++c) Prize(uint8_t(c + 1), 200 + c, c);
    next_random = 0;
    Feed(P(145).U8(4));
    EXPECT_EQ(ark->spinning, 1);
    EXPECT_EQ(ark->interval, 280);
    // The first step comes after 280 ms; each one after is 20 ms quicker.
    g_fakeNow += 279;
    ark->StepSpin(timeGetTime());
    EXPECT_EQ(ark->current, 0);
    g_fakeNow += 1;
    ark->StepSpin(timeGetTime());
    EXPECT_EQ(ark->current, 1);
    EXPECT_EQ(ark->interval, 260);
    RunSpin(4000);
    EXPECT_GT(ark->interval, 0);  // slowing again after four seconds
    const int slowing = ark->interval;
    // The result names cell 6 (tag 6); the spin goes on until it lands there.
    Feed(P(145).U8(5).U8(6));
    EXPECT_EQ(ark->winning, 6);
    EXPECT_EQ(ark->hold, 1);
    RunSpin(20000);
    EXPECT_EQ(ark->spin_finished, 1);
    EXPECT_EQ(ark->current, 5);
    EXPECT_GT(ark->interval, slowing);
    EXPECT_EQ(ark->play_button->state, MenuButton::kDisabled);
    // After the stop the play button sends nothing until the window shows again.
    ark->play_button->on_click();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuArkTest, AResultNamingNoCellEndsTheSpinAndReleasesTheHeldRecords) {
    Feed(P(145).U8(1).U8(4).I32(1));  // straight to the ring
    Prize(1, 300, 0);
    Feed(P(145).U8(4));
    Hold(BagRecord(0x500, 1, 2));  // held while the ring runs
    EXPECT_EQ(Bag().id[0], 0);
    Feed(P(145).U8(5).U8(42));
    EXPECT_EQ(ark->winning, MenuArk::kNoWinner);
    EXPECT_EQ(ark->spin_finished, 1);
    EXPECT_EQ(ark->hold, 0);
    EXPECT_EQ(Bag().id[0], 0x500);
    EXPECT_EQ(Bag().count[0], 2);
    EXPECT_EQ(ark->play_button->state, MenuButton::kDisabled);
    const int resting = ark->current;
    for (int frame = 0; frame < 100; ++frame) {
        g_fakeNow += 300;
        ark->StepSpin(timeGetTime());
    }
    EXPECT_EQ(ark->current, resting);  // the highlight no longer moves
    // With the spin over, the right button closes the window.
    ASSERT_TRUE(ark->IsShown());
    ark->OnRButtonDown(0, 0);
    EXPECT_FALSE(ark->IsShown());
}

// A result names a tag, not its round. The first result after a spin the ring
// gave up on is that spin's, late, and is dropped wherever it comes; when it
// never comes, the next round's own result is taken for it, that round gives
// up too, and the round after it is whole again.
TEST_F(MenuArkTest, AGivenUpSpinsLateResultIsDroppedAndALostOneCostsOneRound) {
    constexpr uint8_t kLate = 6, kOwn = 3;
    // A round: the ring shown with its eight prizes (tag c + 1 in cell c) and spun.
    const auto round = [this] {
        Feed(P(145).U8(1).U8(4).I32(1));
        for (int c = 0; c < 8; ++c) Prize(uint8_t(c + 1), 200 + c, c);
        Feed(P(145).U8(4));
    };
    const auto giveUp = [this] {
        g_fakeNow += PrizeRingWindow::kResultLimitMs;
        ark->StepSpin(timeGetTime());
        ASSERT_FALSE(ark->IsShown()) << "the spin did not give up";
    };
    const auto result = [this](uint8_t tag) { Feed(P(145).U8(5).U8(tag)); };
    struct Case {
        const char* name;
        std::function<void()> play;
        uint8_t lands_on;  // the tag of the cell the last round stops on
    };
    const Case cases[] = {
        {"late, after the next spin started",
         [&] {
             round();
             giveUp();
             round();
             result(kLate);
             EXPECT_EQ(ark->result, 0) << "the late result was taken";
             result(kOwn);
         },
         kOwn},
        {"late, while the ring was put away",
         [&] {
             round();
             giveUp();
             result(kLate);
             round();
             result(kOwn);
         },
         kOwn},
        {"late, after the next round showed, before its spin",
         [&] {
             round();
             giveUp();
             Feed(P(145).U8(1).U8(4).I32(1));
             result(kLate);
             for (int c = 0; c < 8; ++c) Prize(uint8_t(c + 1), 200 + c, c);
             Feed(P(145).U8(4));
             result(kOwn);
         },
         kOwn},
        {"never: one round lost",
         [&] {
             round();
             giveUp();
             round();
             result(kLate);  // the second round's own, taken for the first's
             giveUp();
             round();
             result(kOwn);
         },
         kOwn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ark->Open(0);  // a new play owes nothing
        c.play();
        RunSpin(20000);
        ASSERT_EQ(ark->spin_finished, 1) << "the last round never stopped";
        ASSERT_GE(ark->winning, 1);
        ASSERT_LE(ark->winning, PrizeRingWindow::kCells);
        EXPECT_EQ(ark->cells[ark->winning - 1].tag, c.lands_on);
        EXPECT_EQ(ark->current, ark->winning - 1);
    }
}

TEST_F(MenuArkTest, BagRecordsHeldDuringTheSpinReachTheBagInOrderAtTheStop) {
    Feed(P(145).U8(1).U8(4).I32(1));
    for (int c = 0; c < 8; ++c) Prize(uint8_t(c + 1), 200 + c, c);
    next_random = 2;
    Feed(P(145).U8(4));
    Feed(P(145).U8(5).U8(3));  // cell 3: the spin is already on it
    Hold(BagRecord(0x500, 1, 1));
    Hold(BagRecord(0x500, 1, 4));  // a later count for the same slot
    Hold(BagRecord(0x501, 2, 1));
    EXPECT_EQ(Bag().id[0], 0);
    ark->StepSpin(timeGetTime());
    EXPECT_EQ(ark->spin_finished, 1);
    EXPECT_EQ(ark->hold, 0);
    EXPECT_EQ(Bag().id[0], 0x500);
    EXPECT_EQ(Bag().count[0], 4);
    EXPECT_EQ(Bag().id[1], 0x501);
}

TEST_F(MenuArkTest, HeldRecordsAreNeverLost) {
    Feed(P(145).U8(1).U8(4).I32(1));
    ark->hold = 1;
    // Eleven records: the store of ten goes to the bag with the eleventh.
    for (int i = 0; i < 11; ++i) Hold(BagRecord(0x600 + i, uint8_t(i + 1), 1));
    for (int i = 0; i < 11; ++i) EXPECT_EQ(Bag().id[i], 0x600 + i) << i;
    EXPECT_TRUE(ark->held.empty());
    // Hiding the window while records wait hands them over too.
    Hold(BagRecord(0x700, 20, 1));
    Feed(P(145).U8(0));
    EXPECT_FALSE(ark->IsShown());
    EXPECT_EQ(Bag().id[19], 0x700);
    EXPECT_EQ(ark->hold, 0);
}

TEST_F(MenuArkTest, ShowingAfreshEmptiesTheRing) {
    Prize(1, 101, 0);
    ark->spin_finished = 1;
    ark->play_button->state = MenuButton::kDisabled;
    Feed(P(145).U8(1).U8(2).I32(0x55));
    EXPECT_TRUE(ark->IsShown());
    EXPECT_EQ(ark->phase, 1);
    EXPECT_EQ(ark->box_id, 0x55);
    EXPECT_EQ(ark->spin_finished, 0);
    EXPECT_EQ(ark->play_button->state, MenuButton::kNormal);
    EXPECT_EQ(ark->cells[0].tag, 0);
    EXPECT_FALSE(ark->HoldsPrize());
    EXPECT_EQ(ark->x, 270);
    EXPECT_EQ(ark->y, 95);
    // A kind byte outside the boxes and the ring is refused.
    Feed(P(145).U8(1).U8(9).I32(0x66));
    EXPECT_EQ(ark->phase, 1);
}

TEST_F(MenuArkTest, TheOpeningRunsTheBoxFramesThenTheLightsThenTheRing) {
    Feed(P(145).U8(1).U8(1).I32(1));
    ark->box_state = 0;
    ark->last_change = 0;
    uint32_t now = kStart;
    int frames = 0;
    while (ark->phase != MenuArk::kRingPhase && frames < 1000) {
        now += 16;
        ark->StepOpening(now);
        ++frames;
    }
    EXPECT_EQ(ark->phase, MenuArk::kRingPhase);
    EXPECT_EQ(ark->box_frame, 5);
    // The ring closes by its close button as well (it holds no prize yet).
    ASSERT_TRUE(ark->close_button);
    EXPECT_LE(ark->close_button->geom.x + ark->close_button->geom.w, ark->w);
    ASSERT_TRUE(ark->IsShown());
    PressButton(*ark, *ark->close_button);
    EXPECT_FALSE(ark->IsShown());
    // Four frame changes half a second apart, then two cross-fades of 52 frames.
    EXPECT_GT(frames, 1500 / 16 + 2 * 51);
    EXPECT_LT(frames, 2100 / 16 + 2 * 53);
}

TEST_F(MenuArkTest, FlamesStayAliveAndMoving) {
    for (int i = 0; i < 500; ++i) ark->UpdateFlames();
    for (const MenuArk::Flame& f : ark->flames) {
        EXPECT_GT(f.remaining, -2);
        EXPECT_LE(f.remaining, f.life);
        EXPECT_GE(f.amplitude, 0);
    }
}

TEST_F(MenuArkTest, BoxItemsAreNamedBoxAfterTheirFirstFourBytes) {
    struct Case {
        const char* name;
        bool box;
    };
    for (Case c : {Case{"GoldBox", true}, Case{"1234Box", true}, Case{"GoldBoxes", false}, Case{"Box", false},
                   Case{"", false}, Case{"GoldBo", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MenuArk::IsBoxItem(c.name), c.box);
    }
    EXPECT_FALSE(MenuArk::IsBoxItem(nullptr));
}

TEST_F(MenuArkTest, HoveringAPrizeAsksForItsDescriptionOnce) {
    Feed(P(145).U8(1).U8(4).I32(1));
    Prize(1, 0x123, 0);
    const auto& pos = MenuArk::kRingPos[0];
    ark->OnMouseMove(0, At(ark->x + pos.x + 5, ark->y + pos.y + 5));
    EXPECT_EQ(Sent(), std::vector<std::string>{"openbox ? 123#\r\n"});
    EXPECT_EQ(g_game->desc_popup->slot, 1);
    ark->OnMouseMove(0, At(ark->x + pos.x + 5, ark->y + pos.y + 5));
    EXPECT_TRUE(Sent().empty());
    g_fakeNow += 11000;
    ark->OnMouseMove(0, At(ark->x + pos.x + 5, ark->y + pos.y + 5));
    EXPECT_EQ(Sent().size(), 1u);
}

}  // namespace
