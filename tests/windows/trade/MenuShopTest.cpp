// The item mall: goods records (keyed updates, descriptions, broken records),
// balances, notices, paging, quantities and totals, and the lines it sends.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "windows/trade/MenuArkRingFixture.h"
#include "windows/trade/MenuShop.h"

namespace {

using ringtest::At;
using ringtest::P;
using ringtest::Payload;
using ringtest::Sent;

class MenuShopTest : public ringtest::RingFixture {
protected:
    void SetUp() override {
        RingFixture::SetUp();
        shop = std::make_unique<MenuShop>(nullptr, 0, 0, 0, 0);
    }
    void TearDown() override {
        shop.reset();
        RingFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        shop->OnShopMessage(p.View());
    }
    // A good of category `c` with key `key`, prices in tenths.
    void Good(int c, int key, int a, int b, int cc, const std::string& name = "Potion",
              const std::string& desc = "heals", uint16_t icon = 512) {
        Feed(P(69)
                 .U8(3)
                 .U8(uint8_t(c))
                 .U8(uint8_t(key))
                 .I32(a)
                 .I32(b)
                 .I32(cc)
                 .U16(icon)
                 .I16(7)
                 .U8(1)
                 .U8(2)
                 .Text(name, 40)
                 .Raw(desc));
    }
    std::unique_ptr<MenuShop> shop;
};

TEST_F(MenuShopTest, GoodsAreKeyedPerCategory) {
    Good(2, 5, 125, 0, 30, "Sword   ");
    Good(2, 6, 10, 0, 0, "Shield");
    Good(2, 5, 99, 1, 2, "Sword+");  // same key: replaced in place
    ASSERT_EQ(shop->lists[1].size(), 2u);
    const MenuShop::ShopItem& g = shop->lists[1][0];
    EXPECT_EQ(g.key, 5);
    EXPECT_STREQ(g.name, "Sword+");
    EXPECT_EQ(g.price[0].whole, 9);
    EXPECT_EQ(g.price[0].tenths, 9);
    EXPECT_EQ(g.icon_number, 512);
    ASSERT_TRUE(g.icon && g.icon->HasPicture());
    EXPECT_EQ(g.icon->w, 12);
    EXPECT_EQ(shop->category, 2);
    // A name keeps its first byte however blank; trailing blanks go.
    Good(3, 1, 1, 1, 1, "Cap  ");
    EXPECT_STREQ(shop->lists[2][0].name, "Cap");
    // Category 0 empties every list; categories above 6 are ignored.
    Good(7, 1, 1, 1, 1);
    EXPECT_EQ(shop->category, 3);
    Good(0, 0, 0, 0, 0);
    for (const auto& list : shop->lists) EXPECT_TRUE(list.empty());
    Good(1, 9, 1, 1, 1);
    EXPECT_EQ(shop->lists[0].size(), 1u);
}

TEST_F(MenuShopTest, DescriptionsAreCleanedAndCut) {
    struct Case {
        std::string desc;
        std::string want_long;
        std::string want_short;
    };
    const std::string a150(150, 'a'), a151(151, 'a');
    const std::string chinese300 = [] {
        std::string s;
        for (int i = 0; i < 100; ++i) s += "\xE4\xB8\xAD";  // 300 bytes of 3-byte characters
        return s;
    }();
    const Case cases[] = {
        {a150, a150, a150},
        {a151, a151, a151 + "......"},
        {"line\r\none", "lineone", "lineone"},
        {"up 5\xEF\xBC\x85 more", "up 5 %  more", "up 5 %  more"},
        // No plain byte after 150: cut at 200 bytes, on a character's start.
        {chinese300, chinese300, chinese300.substr(0, 198) + "......"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.desc.substr(0, 20));
        Good(1, 1, 1, 1, 1, "x", c.desc);
        const MenuShop::ShopItem& g = shop->lists[0][0];
        EXPECT_EQ(std::string(g.long_desc), c.want_long.substr(0, MenuShop::kLongDescSize - 1));
        EXPECT_EQ(std::string(g.short_desc), c.want_short);
    }
}

TEST_F(MenuShopTest, DetailAnswerFillsTheGoodAtItsPosition) {
    Good(4, 3, 1, 1, 1);
    Good(4, 8, 1, 1, 1);
    Feed(P(69).U8(4).U8(4).U8(1).Raw("the second good"));
    EXPECT_STREQ(shop->lists[3][1].long_desc, "the second good");
    // Positions past the list and categories outside 1..6 change nothing.
    Feed(P(69).U8(4).U8(4).U8(2).Raw("nothing"));
    Feed(P(69).U8(4).U8(9).U8(0).Raw("nothing"));
    EXPECT_STREQ(shop->lists[3][0].long_desc, "heals");
    EXPECT_EQ(shop->category, 4);
}

TEST_F(MenuShopTest, BalancesShowTheSecondAmountOnlyWhenItIsSet) {
    struct Case {
        int32_t a1, a2;
        const char* text1;
        const char* text2;
    };
    for (Case c : {Case{1234, 0, "123", "4"}, Case{1234, 5, "123 / 0", "4 / 5"}, Case{1234, 20, "123 / 2", "4 / 0"},
                   Case{-15, 0, "-1", "-5"}}) {
        SCOPED_TRACE(c.a2);
        Feed(P(69).U8(2).I32(c.a1).I32(c.a2));
        EXPECT_STREQ(shop->amount_text1, c.text1);
        EXPECT_STREQ(shop->amount_text2, c.text2);
    }
    shop->ClearFirstBalance();
    EXPECT_STREQ(shop->amount_text1, "0");
}

TEST_F(MenuShopTest, NoticesFollowTheirNumbers) {
    Feed(P(69).U8(5).U8(1).Raw("First"));
    Feed(P(69).U8(5).U8(2).Raw("Second"));
    Feed(P(69).U8(5).U8(1).Raw("Again"));  // already listed
    Feed(P(69).U8(5).U8(0).Raw("Zero"));   // no number 0
    ASSERT_EQ(shop->notices.size(), 2u);
    Feed(P(69).U8(6).U8(2).Raw("body"));
    Feed(P(69).U8(6).U8(2).Raw("later"));  // only an empty text is filled
    Feed(P(69).U8(6).U8(3).Raw("none"));
    EXPECT_STREQ(shop->notices[1].text, "body");
    Feed(P(69).U8(5).U8(1));  // an empty title removes that position
    ASSERT_EQ(shop->notices.size(), 1u);
    EXPECT_STREQ(shop->notices[0].title, "Second");
    Feed(P(69).U8(5).U8(5));
    EXPECT_EQ(shop->notices.size(), 1u);
}

TEST_F(MenuShopTest, PagingStopsAtTheLastPage) {
    struct Case {
        int goods;
        int last_page;
    };
    for (Case c : {Case{0, 0}, Case{7, 0}, Case{8, 1}, Case{14, 1}, Case{15, 2}}) {
        SCOPED_TRACE(c.goods);
        Good(0, 0, 0, 0, 0);
        for (int k = 0; k < c.goods; ++k) Good(1, k, 10, 0, 0);
        shop->page = 0;
        for (int i = 0; i < 4; ++i) shop->PageDown();
        EXPECT_EQ(shop->page, c.last_page);
        shop->PageUp();
        shop->PageUp();
        shop->PageUp();
        EXPECT_EQ(shop->page, 0);
    }
}

TEST_F(MenuShopTest, ClickingAGoodAsksForItsDetailsAndPricesTheQuantity) {
    shop->Show(true);
    shop->SelectCategory(1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"buyitem 1\r\n"});
    for (int k = 0; k < 9; ++k) Good(1, k, 125, 0, 40);
    shop->PageDown();
    const int cellX = shop->x + 40, rowY = shop->y + 150;
    EXPECT_EQ(shop->OnLButtonDown(0, At(cellX, rowY + 44)), 1);
    EXPECT_EQ(shop->selected_pos, 8);
    EXPECT_EQ(Sent(), std::vector<std::string>{"buyitem desc 1 8\r\n"});
    shop->CountUp();
    shop->CountUp();
    EXPECT_EQ(shop->quantity, 3);
    EXPECT_EQ(shop->totals[0].whole, 37);
    EXPECT_EQ(shop->totals[0].tenths, 5);
    EXPECT_EQ(shop->totals[2].whole, 12);
    EXPECT_EQ(shop->buy_buttons[0]->state, MenuButton::kNormal);
    EXPECT_EQ(shop->buy_buttons[1]->state, MenuButton::kDisabled);  // price B is 0
    shop->Buy();
    EXPECT_EQ(Sent(), std::vector<std::string>{"buyitem 1 8 3\r\n"});
    for (int i = 0; i < 5; ++i) shop->CountDown();
    EXPECT_EQ(shop->quantity, 1);
    // A cell below the last good clears the selection and is not taken.
    EXPECT_EQ(shop->OnLButtonDown(0, At(cellX, rowY + 2 * 44)), 0);
    EXPECT_EQ(shop->selected_pos, -1);
    EXPECT_TRUE(Sent().empty());
    // Hiding forgets the quantity; a buy without a selection sends nothing.
    shop->Show(false);
    EXPECT_EQ(shop->quantity, 0);
    shop->Buy();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuShopTest, TheBuyButtonsAreDisabledWhileNothingIsChosen) {
    const int cellX = shop->x + 40, rowY = shop->y + 150;
    struct Case {
        const char* name;
        std::function<void()> act;
    };
    for (const auto& b : shop->buy_buttons) EXPECT_EQ(b->state, MenuButton::kDisabled);  // a new window
    const Case cases[] = {
        {"shown again", [&] { shop->Show(false), shop->Show(true); }},
        {"another tab", [&] { shop->SelectCategory(2); }},
        {"the catalogue cleared", [&] { Good(0, 0, 0, 0, 0); }},
        {"a cell below the last good", [&] { shop->OnLButtonDown(0, At(cellX, rowY + 44)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shop->Show(true);
        shop->SelectCategory(1);
        Good(1, 0, 125, 10, 40);
        ASSERT_EQ(shop->OnLButtonDown(0, At(cellX, rowY)), 1);
        for (const auto& b : shop->buy_buttons) EXPECT_EQ(b->state, MenuButton::kNormal);
        Sent();
        c.act();
        for (const auto& b : shop->buy_buttons) EXPECT_EQ(b->state, MenuButton::kDisabled);
        shop->Buy();
        shop->CountUp();
        shop->Buy();
        for (const std::string& line : Sent()) EXPECT_EQ(line.rfind("buyitem desc", 0), std::string::npos) << line;
    }
}

TEST_F(MenuShopTest, HugeQuantitiesDoNotOverflowTheTotals) {
    Good(1, 1, 2000000000, 0, 0);
    shop->selected_pos = 0;
    shop->UpdateTotals(1000000);
    EXPECT_EQ(shop->totals[0].whole, INT32_MAX);
}

TEST_F(MenuShopTest, ASelectionLeftInAnotherCategoryIsNotUsed) {
    Good(1, 1, 10, 10, 10);
    Good(1, 2, 10, 10, 10);
    shop->selected_pos = 1;
    Good(2, 1, 10, 10, 10);  // the feed moves the window to category 2
    EXPECT_EQ(shop->Selected(), nullptr);
    shop->UpdateTotals(4);
    EXPECT_EQ(shop->totals[0].whole, 0);
}

TEST_F(MenuShopTest, CutRecordsReadAsZerosAndStayInTheirFields) {
    Feed(P(69).U8(3).U8(1).U8(1));  // no prices, no name
    ASSERT_EQ(shop->lists[0].size(), 1u);
    EXPECT_EQ(shop->lists[0][0].price[2].whole, 0);
    EXPECT_STREQ(shop->lists[0][0].name, "");
    Good(1, 2, 1, 1, 1, std::string(40, 'n'), std::string(900, 'd'));
    EXPECT_EQ(std::strlen(shop->lists[0][1].name), 40u);
    EXPECT_EQ(std::strlen(shop->lists[0][1].long_desc), size_t(MenuShop::kLongDescSize - 1));
    shop->OnShopMessage(RecordView());
}

}  // namespace
