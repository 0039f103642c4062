// The point-card market: the sale form's rules, the two lists and their
// records, paging, the row buttons of the own offers and the amount box.
#include <gtest/gtest.h>

#include <string>

#include "core/EditFocus.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "windows/trade/MenuArkRingFixture.h"
#include "windows/trade/MenuDianCard.h"

namespace {

using ringtest::At;
using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuDianCardTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        card = std::make_unique<MenuDianCard>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        card.reset();
        RingFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        card->OnConsignMessage(p.View());
    }
    void Market(int32_t id, int32_t amount) { Feed(P(146).U8(2).I32(id).I32(amount).I32(500).I32(0)); }
    void Own(int32_t id, int32_t amount, uint8_t flag) {
        Feed(P(146).U8(3).I32(id).I32(amount).I32(700).I32(0).U8(flag));
    }
    std::string Notice() { return g_game->notice_banner->IsShown() ? g_game->notice_banner->text : ""; }
    std::unique_ptr<MenuDianCard> card;
};

TEST_F(MenuDianCardTest, SaleNeedsASizeADurationAndARoundAmount) {
    struct Case {
        int size, duration, amount;
        bool sent;
        bool notice;
    };
    for (Case c :
         {Case{0, 28800, 15000, false, false}, Case{50, 0, 15000, false, false}, Case{100, 43200, 9000, false, true},
          Case{100, 43200, 15500, false, true}, Case{200, 86400, 15000, true, false}}) {
        SCOPED_TRACE(c.amount);
        g_game->notice_banner->Hide();
        card->chosen_size = c.size;
        card->chosen_duration = c.duration;
        card->amount = c.amount;
        card->Sale();
        EXPECT_EQ(!Notice().empty(), c.notice);
        const std::vector<std::string> want =
            c.sent ? std::vector<std::string>{"consign sale 200 86400 15000\r\n"} : std::vector<std::string>{};
        EXPECT_EQ(Sent(), want);
    }
}

TEST_F(MenuDianCardTest, MarketRecordsAppendOrRemove) {
    Feed(P(146).U8(1).U8(2));
    EXPECT_TRUE(card->IsShown());
    EXPECT_EQ(card->page, 1);
    Market(1, 10);
    Market(1, 20);  // the same id is listed twice
    Market(9, 0);   // amount 0 of an unknown id: appended
    ASSERT_EQ(card->market.size(), 3u);
    EXPECT_EQ(card->market[2].amount, 0);
    Market(1, 0);  // removes the first offer of that id
    ASSERT_EQ(card->market.size(), 2u);
    EXPECT_EQ(card->market[0].amount, 20);
    // Showing again empties both lists.
    Own(3, 1, 1);
    Feed(P(146).U8(1).U8(3));
    EXPECT_TRUE(card->market.empty());
    EXPECT_TRUE(card->own.empty());
}

TEST_F(MenuDianCardTest, OwnOffersChooseTheirRowButtons) {
    Feed(P(146).U8(1).U8(3));
    Own(5, 10, 0);
    Own(6, 10, 1);
    ASSERT_EQ(card->active_count, 5);
    EXPECT_EQ(card->active[0], card->take_back_buttons[0].get());
    EXPECT_EQ(card->active[0]->state, MenuButton::kDisabled);
    EXPECT_EQ(card->active[1]->state, MenuButton::kNormal);
    EXPECT_EQ(card->active[2], card->prev_button.get());
    Own(6, 10, 2);  // sold: its row gets the collect button at once
    EXPECT_EQ(card->active[1], card->get_buttons[1].get());
    Own(5, 0, 0);  // amount 0 of a listed id removes it
    ASSERT_EQ(card->own.size(), 1u);
    EXPECT_EQ(card->active[0], card->get_buttons[0].get());
    EXPECT_EQ(card->active_count, 4);
}

// The market page offers a buy button beside each card on sale only: a row
// without a card has none, and a card bought away takes its button along.
TEST_F(MenuDianCardTest, MarketRowsWithoutACardHaveNoBuyButton) {
    Feed(P(146).U8(1).U8(2));
    EXPECT_EQ(card->active_count, 3);  // previous, next, close
    Market(44, 3);
    Market(45, 5);
    ASSERT_EQ(card->active_count, 5);
    EXPECT_EQ(card->active[0], card->buy_buttons[0].get());
    EXPECT_EQ(card->active[1], card->buy_buttons[1].get());
    EXPECT_EQ(card->active[2], card->prev_button.get());
    Market(44, 0);
    ASSERT_EQ(card->active_count, 4);
    EXPECT_EQ(card->active[0], card->buy_buttons[0].get());
}

// Both list pages close by the button in their top right corner.
TEST_F(MenuDianCardTest, TheListPagesCloseByTheirCornerButton) {
    for (int page : {2, 3}) {
        SCOPED_TRACE(page);
        Feed(P(146).U8(1).U8(uint8_t(page)));
        ASSERT_TRUE(card->IsShown());
        MenuButton& close = *card->close_button;
        if (close.geom.w == 0) close.geom.w = close.geom.h = 14;  // the test packs hold no pictures
        EXPECT_EQ(card->active[card->active_count - 1], &close);
        EXPECT_GT(close.geom.x, card->w / 2);
        EXPECT_LT(close.geom.y, 40);
        const int px = card->x + close.geom.x + 2, py = card->y + close.geom.y + 2;
        card->OnLButtonDown(0, At(px, py));
        card->OnLButtonUp(0, At(px, py));
        EXPECT_FALSE(card->IsShown());
    }
}

TEST_F(MenuDianCardTest, RowButtonsActOnTheirOffer) {
    Feed(P(146).U8(1).U8(3));
    Own(5, 10, 0);
    Own(6, 10, 1);
    Own(7, 10, 2);
    struct Case {
        int row;
        void (MenuDianCard::*action)();
        const char* line;
        bool notice;
    };
    for (Case c : {Case{0, &MenuDianCard::CancelRow, nullptr, true},
                   Case{1, &MenuDianCard::CancelRow, "consign cancel 6\r\n", false},
                   Case{2, &MenuDianCard::GetRow, "consign get 7\r\n", false},
                   Case{3, &MenuDianCard::GetRow, nullptr, false}, Case{-1, &MenuDianCard::GetRow, nullptr, false}}) {
        SCOPED_TRACE(c.row);
        g_game->notice_banner->Hide();
        card->selected_row = c.row;
        (card.get()->*c.action)();
        EXPECT_EQ(Sent(), c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
        EXPECT_EQ(!Notice().empty(), c.notice);
    }
    // The buy button belongs to the market page.
    Feed(P(146).U8(1).U8(2));
    Market(44, 3);
    card->selected_row = 0;
    card->BuyRow();
    EXPECT_EQ(Sent(), std::vector<std::string>{"consign buy 44\r\n"});
}

TEST_F(MenuDianCardTest, PagingStopsAtTheLastPage) {
    struct Case {
        int offers, last;
    };
    for (Case c : {Case{0, 0}, Case{7, 0}, Case{14, 1}, Case{15, 2}}) {
        SCOPED_TRACE(c.offers);
        Feed(P(146).U8(1).U8(2));
        for (int i = 0; i < c.offers; ++i) Market(i + 1, 1);
        for (int i = 0; i < 4; ++i) card->NextPage();
        EXPECT_EQ(card->list_index, c.last);
        card->PrevPage();
        card->PrevPage();
        card->PrevPage();
        EXPECT_EQ(card->list_index, 0);
    }
}

TEST_F(MenuDianCardTest, BadPageNumbersShowNothing) {
    Feed(P(146).U8(1).U8(0));
    Feed(P(146).U8(1).U8(4));
    EXPECT_FALSE(card->IsShown());
    EXPECT_EQ(card->page, 0);
    Feed(P(146).U8(1).U8(2));
    Feed(P(146).U8(0).U8(9));  // a hide with a bad page still hides
    EXPECT_FALSE(card->IsShown());
    EXPECT_EQ(card->page, 1);
}

TEST_F(MenuDianCardTest, TheAmountBoxIsClearedOnClickAndCommittedOnEnter) {
    Feed(P(146).U8(1).U8(1));
    card->amount_box->SetText("777");
    ASSERT_EQ(card->OnLButtonDown(0, At(card->x + 160, card->y + 315)), 1);
    EXPECT_STREQ(card->amount_box->text, "");
    EXPECT_EQ(g_focusEdit, card->amount_box.get());
    for (char ch : std::string("12345")) card->OnChar(ch, 0);
    card->OnChar(13, 0);
    EXPECT_EQ(card->amount, 12345);
    EXPECT_NE(g_focusEdit, card->amount_box.get());
    // A press elsewhere commits what was typed.
    card->OnLButtonDown(0, At(card->x + 160, card->y + 315));
    for (char ch : std::string("20000")) card->OnChar(ch, 0);
    card->OnLButtonDown(0, At(card->x + 5, card->y + 5));
    EXPECT_EQ(card->amount, 20000);
}

}  // namespace
