// The goods list: what the player's money still allows per row, the stock cap of
// the shop variant, the undo button and the committing of typed counts.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "ui/MenuWindow.h"
#include "ui/TradeGoodsList.h"

namespace {

GoodsData Data(int price, int limit = 10000, int stock = 0) {
    GoodsData d;
    d.price = price;
    d.limit = limit;
    d.stock = stock;
    std::strcpy(d.name, "goods");
    return d;
}

class TradeGoodsListTest : public ::testing::Test {
protected:
    void SetUp() override {
        list = std::make_unique<TradeGoodsList>(&win, 15, 38, 180, 260, nullptr, nullptr, nullptr);
        list->CreateRows();
        buy = std::make_unique<BuyGoodsList>(&win, 15, 38, 180, 260, nullptr, nullptr, nullptr, nullptr);
        buy->CreateRows();
    }
    MenuWindow win{0, 0, 400, 400};
    std::unique_ptr<TradeGoodsList> list;
    std::unique_ptr<BuyGoodsList> buy;
};

TEST_F(TradeGoodsListTest, MaximaFollowWhatTheMoneyStillAllows) {
    struct Case {
        const char* name;
        int money;
        int priceA, countA, limitA;
        int priceB, countB;
        int total, maxA, maxB;
    };
    const Case cases[] = {
        {"money left for one more of each", 1000, 300, 2, 10000, 250, 0, 600, 3, 1},
        {"the limit caps the maximum", 1000, 300, 2, 2, 250, 0, 600, 2, 1},
        {"chosen goods cost more than the money", 500, 300, 2, 10000, 250, 0, 600, 2, 0},
        {"negative room truncates toward zero", 450, 100, 5, 10000, 300, 0, 500, 5, 0},
        {"a price of 0 leaves the maximum alone", 1000, 0, 7, 10000, 250, 2, 500, 10000, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        list->Clear();
        const GoodsData a = Data(c.priceA, c.limitA), b = Data(c.priceB);
        ASSERT_EQ(list->AppendItem(&a), 0);
        ASSERT_EQ(list->AppendItem(&b), 0);
        list->Goods(0)->count = c.countA;
        list->Goods(1)->count = c.countB;
        list->SetMoney(c.money);
        EXPECT_EQ(list->total, c.total);
        EXPECT_EQ(list->Goods(0)->maximum, c.maxA);
        EXPECT_EQ(list->Goods(1)->maximum, c.maxB);
        EXPECT_EQ(list->GoodsRow(1)->count_box->GetMax(), c.maxB);
        // Counts themselves are never lowered by the money.
        EXPECT_EQ(list->Goods(0)->count, c.countA);
    }
}

TEST_F(TradeGoodsListTest, TotalDoesNotWrapOnHugeCounts) {
    const GoodsData a = Data(2000000000);
    list->AppendItem(&a);
    list->AppendItem(&a);
    list->Goods(0)->count = 3;
    list->Goods(1)->count = 3;
    EXPECT_EQ(list->GetTotal(), INT32_MAX);
}

TEST_F(TradeGoodsListTest, StockCapsTheShopGoods) {
    struct Case {
        int stock, limit, money, max;
        bool stockShown;
    };
    const Case cases[] = {
        {5, 10000, 100000, 5, true},       {5, 3, 100000, 3, true},
        {0, 10000, 100000, 0, false},      {8, 10000, 30, 3, true},  // the money allows fewer than the stock
        {-1, 10000, 100000, 10000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stock);
        buy->Clear();
        const GoodsData d = Data(10, c.limit, c.stock);
        buy->AppendItem(&d);
        buy->SetMoney(c.money);
        auto* row = static_cast<BuyGoodsRow*>(buy->GetRow(0));
        EXPECT_EQ(buy->Goods(0)->maximum, c.max);
        EXPECT_EQ(row->stock_label->IsVisible(), c.stockShown);
        row->Sync(false);
        EXPECT_EQ(row->count_box->GetMax(), c.max);
    }
}

TEST_F(TradeGoodsListTest, UndoShowsWhileACountIsChosenAndClearsIt) {
    const GoodsData d = Data(100);
    list->AppendItem(&d);
    list->SetMoney(1000);
    TradeGoodsRow& row = *list->GoodsRow(0);
    EXPECT_FALSE(row.undo_button->IsVisible());
    row.count_box->StepUp();  // the spin box tells the row, the row the list
    EXPECT_EQ(list->Goods(0)->count, 1);
    EXPECT_EQ(list->total, 100);
    EXPECT_TRUE(row.undo_button->IsVisible());
    EXPECT_TRUE(row.undo_button->IsEnabled());
    row.OnGoodsRowUndo();
    EXPECT_EQ(list->Goods(0)->count, 0);
    EXPECT_FALSE(row.undo_button->IsVisible());
    // The list has counted the undo: all the money is free again.
    EXPECT_EQ(list->total, 0);
    EXPECT_EQ(list->Goods(0)->maximum, 10);
}

TEST_F(TradeGoodsListTest, TypedCountIsCommittedWithinTheMaximum) {
    const GoodsData d = Data(100);
    list->AppendItem(&d);
    list->SetMoney(500);
    TradeGoodsRow& row = *list->GoodsRow(0);
    row.count_box->GetField().SetText("9");
    row.Sync(true);
    EXPECT_EQ(list->Goods(0)->count, 5);
    EXPECT_EQ(list->total, 500);
    // Enter commits only while the row has the keys.
    row.count_box->GetField().SetText("2");
    row.OnKeyDown(TradeGoodsRow::kKeyEnter, 0);
    EXPECT_EQ(list->Goods(0)->count, 5);
    row.SetFocus(true);
    row.OnKeyDown(TradeGoodsRow::kKeyEnter, 0);
    EXPECT_EQ(list->Goods(0)->count, 2);
}

TEST_F(TradeGoodsListTest, SetItemDataCopiesAndBoundsTheName) {
    GoodsData d = Data(42, 7);
    std::memset(d.name, 'a', sizeof d.name);  // no terminator in the caller's record
    ASSERT_EQ(list->AppendItem(&d), 0);
    const TradeGoods& g = *list->Goods(0);
    EXPECT_EQ(std::strlen(g.name), sizeof g.name - 1);
    EXPECT_EQ(g.price, 42);
    EXPECT_EQ(g.limit, 7);
    EXPECT_EQ(g.maximum, 7);
    EXPECT_EQ(g.count, 0);
    EXPECT_EQ(TradeGoods::QualityColor(3), 0xC0C0C0u);
}

}  // namespace
