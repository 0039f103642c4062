// The level book: its records, the level input, the query and lottery lines,
// and the ring records it hands to the lottery window.
#include <gtest/gtest.h>

#include <string>

#include "core/EditFocus.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/info/MenuBook.h"
#include "windows/trade/MenuArkRingFixture.h"
#include "windows/trade/MenuErnie.h"

namespace {

using ringtest::At;
using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuBookTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        book = std::make_unique<MenuBook>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        book.reset();
        RingFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        book->ApplyRecord(p.View());
    }
    void Page(uint8_t lottery, uint8_t level, const std::string& text) {
        Feed(P(166).U8(1).U8(lottery).U8(0).U8(level).Raw(text));
    }
    std::unique_ptr<MenuErnie>& Lottery() { return g_game->windows->ernie; }
    std::unique_ptr<MenuBook> book;
};

TEST_F(MenuBookTest, APageShowsItsTextAndTheLotteryButtonFollowsItsByte) {
    EXPECT_EQ(book->lottery_button->state, MenuButton::kDisabled);
    Page(0, 30, "level thirty\nsecond line");
    EXPECT_TRUE(book->IsShown());
    EXPECT_EQ(book->level_shown, 30);
    EXPECT_EQ(book->lottery_button->state, MenuButton::kDisabled);
    EXPECT_GE(book->text_box->GetLineCount(), 2);
    Page(1, 31, "level thirty-one");
    EXPECT_EQ(book->lottery_button->state, MenuButton::kNormal);
    EXPECT_EQ(book->level_shown, 31);
    // A text longer than the buffer is cut to it.
    Page(1, 32, std::string(6000, 't'));
    EXPECT_EQ(std::string(book->text).size(), size_t(MenuBook::kTextSize - 1));
    Feed(P(166).U8(0));
    EXPECT_FALSE(book->IsShown());
}

TEST_F(MenuBookTest, TheQuerySendsTheLevelBeingTyped) {
    Page(1, 30, "x");
    book->Query();
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict lv 30\r\n"});
    ASSERT_EQ(book->OnLButtonDown(0, At(book->x + 180, book->y + 270)), 1);
    EXPECT_TRUE(book->InputActive());
    EXPECT_EQ(g_focusEdit, book->level_input.get());
    book->OnChar('4', 0);
    book->OnChar('5', 0);
    book->Query();
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict lv 45\r\n"});
    EXPECT_FALSE(book->InputActive());
    EXPECT_EQ(book->level_shown, 45);
    // Enter reads the level without asking the server.
    book->OnLButtonDown(0, At(book->x + 180, book->y + 270));
    book->OnChar('9', 0);
    book->OnChar(13, 0);
    EXPECT_EQ(book->level_shown, 9);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuBookTest, RingRecordsGoToTheLotteryWindowOnly) {
    for (uint8_t subtype : {uint8_t(2), uint8_t(3), uint8_t(4), uint8_t(5)}) {
        SCOPED_TRACE(int(subtype));
        Feed(P(166).U8(subtype).U8(1).I32(0x10).U16(512).I16(0).U32(0).Text("Ring", 19));
        EXPECT_FALSE(book->IsShown());
        ASSERT_TRUE(Lottery());
        EXPECT_FALSE(Lottery()->IsShown());
    }
    EXPECT_EQ(Lottery()->spinning, 1);
    Feed(P(166).U8(7));
    EXPECT_TRUE(Lottery()->IsShown());
    EXPECT_FALSE(book->IsShown());
}

TEST_F(MenuBookTest, TheNoticeSubtypeKeepsItsValuesAndRaisesTheNotice) {
    g_game->book_notice = 0;
    Feed(P(166).U8(6).I32(7).I32(-8));
    EXPECT_EQ(book->value_a, 7);
    EXPECT_EQ(book->value_b, -8);
    EXPECT_EQ(g_game->book_notice, 1);
    // Subtypes above 7 change nothing.
    Feed(P(166).U8(8).U8(1).U8(0).U8(99).Raw("no"));
    Feed(P(166).U8(200));
    EXPECT_FALSE(book->IsShown());
    EXPECT_EQ(book->level_shown, 0);
    EXPECT_FALSE(Lottery());
}

TEST_F(MenuBookTest, TheLotteryButtonAsksAndClosesAnEndedLottery) {
    book->OpenLottery();
    EXPECT_EQ(Sent(), std::vector<std::string>{"krdict rock open\r\n"});
    ASSERT_TRUE(Lottery());
    Lottery()->Show(true);
    book->OpenLottery();
    EXPECT_TRUE(Lottery()->IsShown());
    Lottery()->spin_finished = 1;
    book->OpenLottery();
    EXPECT_FALSE(Lottery()->IsShown());
}

}  // namespace
