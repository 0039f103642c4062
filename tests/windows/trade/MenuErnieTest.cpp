// The lottery: the book's ring records, the play button, showing afresh and
// when a right click may close it.
#include <gtest/gtest.h>

#include <string>

#include "platform/Clock.h"
#include "support/GlobalsFixture.h"
#include "ui/MenuButton.h"
#include "windows/trade/MenuArkRingFixture.h"
#include "windows/trade/MenuErnie.h"

namespace {

using ringtest::At;
using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuErnieTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        ernie = std::make_unique<MenuErnie>(nullptr, 0, 0, 0, 0);
        ernie->random = [this] { return next_random; };
    }
    void TearDown() override {
        ernie.reset();
        RingFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        ernie->OnErnieMessage(p.View());
    }
    void Prize(uint8_t tag, int32_t id, int start) {
        next_random = start;
        Feed(P(166).U8(2).U8(tag).I32(id).U16(512).I16(0).U8(0).U8(1).U8(0).U8(0).Text("Ring", 19));
    }
    void Spin(uint32_t ms) {
        for (uint32_t t = 0; t < ms && !ernie->spin_finished; t += 16) {
            g_fakeNow += 16;
            ernie->StepSpin(timeGetTime());
        }
    }
    std::unique_ptr<MenuErnie> ernie;
    int next_random = 0;
};

TEST_F(MenuErnieTest, PlaySendsOnlyWhileCellOneHoldsAPrizeAndNothingSpins) {
    Feed(P(166).U8(7));
    EXPECT_TRUE(ernie->IsShown());
    Prize(1, 10, 3);  // lands in cell 4: cell 1 stays free
    ernie->OnPlay();
    EXPECT_TRUE(Sent().empty());
    // A right click closes a ring whose first cell is free.
    ernie->OnRButtonDown(0, At(ernie->x + 1, ernie->y + 1));
    EXPECT_FALSE(ernie->IsShown());
    Feed(P(166).U8(7));
    Prize(1, 10, 0);
    ernie->OnPlay();
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict rock start\r\n"});
    Feed(P(166).U8(4));
    ernie->OnPlay();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuErnieTest, RightClickWaitsForTheStop) {
    Feed(P(166).U8(7));
    for (int c = 0; c < 8; ++c) Prize(uint8_t(c + 1), 20 + c, c);
    next_random = 0;
    Feed(P(166).U8(4));
    // Before the result, and after it until the stop, the window stays.
    ernie->OnRButtonDown(0, 0);
    EXPECT_TRUE(ernie->IsShown());
    Feed(P(166).U8(5).U8(8));
    ernie->OnRButtonDown(0, 0);
    EXPECT_TRUE(ernie->IsShown());
    Spin(30000);
    ASSERT_EQ(ernie->spin_finished, 1);
    EXPECT_EQ(ernie->current, 7);
    ernie->OnRButtonDown(0, 0);
    EXPECT_FALSE(ernie->IsShown());
}

TEST_F(MenuErnieTest, ShowingAgainAfterAnEndedSpinStartsAfresh) {
    Feed(P(166).U8(7));
    Prize(1, 10, 0);
    Feed(P(166).U8(4));
    Feed(P(166).U8(5).U8(1));
    Spin(30000);
    ASSERT_EQ(ernie->spin_finished, 1);
    EXPECT_EQ(ernie->play_button->state, MenuButton::kDisabled);
    Feed(P(166).U8(7));
    EXPECT_EQ(ernie->spin_finished, 0);
    EXPECT_EQ(ernie->spinning, 0);
    EXPECT_EQ(ernie->result, 0);
    EXPECT_EQ(ernie->cells[0].tag, 0);
    EXPECT_EQ(ernie->play_button->state, MenuButton::kNormal);
    EXPECT_EQ(ernie->highlight_counter, 0);
}

TEST_F(MenuErnieTest, OtherSubtypesChangeNothing) {
    for (uint8_t subtype : {uint8_t(0), uint8_t(1), uint8_t(6), uint8_t(8), uint8_t(255)}) {
        SCOPED_TRACE(int(subtype));
        Feed(P(166).U8(subtype).U8(1).I32(5));
        EXPECT_FALSE(ernie->IsShown());
        EXPECT_EQ(ernie->cells[0].tag, 0);
        EXPECT_EQ(ernie->spinning, 0);
    }
}

TEST_F(MenuErnieTest, HoverAsksWithTheLotteryLine) {
    Feed(P(166).U8(7));
    Prize(1, 0xabc, 0);
    const auto& pos = MenuErnie::kRingPos[0];
    ernie->OnMouseMove(0, At(ernie->x + pos.x + 32, ernie->y + pos.y + 32));  // edges belong to the cell
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict rock ? abc#\r\n"});
}

}  // namespace
