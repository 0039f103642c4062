// The lottery: the book's ring records, the play button, showing afresh and
// when a right click may close it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"
#include "support/WindowsFixture.h"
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

// Prizes land in random cells: a ring with a prize in any cell plays, one
// without any sends nothing and a right click closes it.
TEST_F(MenuErnieTest, PlaySendsWhileAnyCellHoldsAPrizeAndNothingSpins) {
    struct Case {
        const char* name;
        std::vector<int> starts;  // the random start of each prize
        bool plays;
    };
    const Case cases[] = {
        {"no prize", {}, false},
        {"one prize in cell 4", {3}, true},
        {"one prize in cell 1", {0}, true},
        {"three prizes, cell 1 free", {1, 5, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Feed(P(166).U8(7));
        ASSERT_TRUE(ernie->IsShown());
        for (size_t i = 0; i < c.starts.size(); ++i) Prize(uint8_t(i + 1), int32_t(10 + i), c.starts[i]);
        ernie->OnPlay();
        EXPECT_EQ(Sent(), c.plays ? std::vector<std::string>{"krdict rock start\r\n"} : std::vector<std::string>{});
        // A ring without a prize closes on a right click; one with a prize waits.
        ernie->OnRButtonDown(0, At(ernie->x + 1, ernie->y + 1));
        EXPECT_EQ(ernie->IsShown(), c.plays);
    }
    // While the highlight runs the button sends nothing.
    Feed(P(166).U8(7));
    Prize(1, 10, 3);
    Feed(P(166).U8(4));
    ernie->OnPlay();
    EXPECT_TRUE(Sent().empty());
}

// A ring with its prize in cell 3 only: played, spun and stopped on it.
TEST_F(MenuErnieTest, ARingWithoutAPrizeInCellOnePlaysToItsStop) {
    Feed(P(166).U8(7));
    Prize(7, 30, 2);
    ernie->OnPlay();
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict rock start\r\n"});
    Feed(P(166).U8(4));
    Feed(P(166).U8(5).U8(7));
    Spin(30000);
    ASSERT_EQ(ernie->spin_finished, 1);
    EXPECT_EQ(ernie->winning, 3);
    ernie->OnRButtonDown(0, 0);
    EXPECT_FALSE(ernie->IsShown());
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

// The close button at the window's top right closes it as the right button
// does: never while a prize is on its way.
TEST_F(MenuErnieTest, TheCloseButtonClosesOnceThePrizeHasLanded) {
    Feed(P(166).U8(7));
    ASSERT_TRUE(ernie->close_button);
    const ControlGeom& g = ernie->close_button->geom;
    EXPECT_GT(g.w, 0);
    EXPECT_LE(g.x + g.w, ernie->w);
    EXPECT_GE(g.y, 0);
    for (int c = 0; c < 8; ++c) Prize(uint8_t(c + 1), 20 + c, c);
    Feed(P(166).U8(4));
    PressButton(*ernie, *ernie->close_button);
    EXPECT_TRUE(ernie->IsShown());
    Feed(P(166).U8(5).U8(8));
    Spin(30000);
    ASSERT_EQ(ernie->spin_finished, 1);
    PressButton(*ernie, *ernie->close_button);
    EXPECT_FALSE(ernie->IsShown());
    // An empty ring closes at once.
    Feed(P(166).U8(7));
    PressButton(*ernie, *ernie->close_button);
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
    // A prize in a later cell is asked about too, while cell 1 is free; a free
    // cell asks nothing.
    Feed(P(166).U8(7));
    Prize(2, 0xdef, 5);
    const auto& at5 = MenuErnie::kRingPos[5];
    ernie->OnMouseMove(0, At(ernie->x + at5.x + 2, ernie->y + at5.y + 2));
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict rock ? def#\r\n"});
    const auto& at0 = MenuErnie::kRingPos[0];
    ernie->OnMouseMove(0, At(ernie->x + at0.x + 2, ernie->y + at0.y + 2));
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
