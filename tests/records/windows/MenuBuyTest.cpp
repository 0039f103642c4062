// The shop window: shop records of every kind, the goods grid, the buy and sell
// lines, the count limits and the description requests.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "records/TradeMsg.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/ListCtrl.h"
#include "ui/MenuInputCount.h"
#include "ui/NoticeBanner.h"
#include "ui/TradeGoodsList.h"
#include "windows/GameWindows.h"
#include "windows/character/PetBook.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using wintest::At;
using wintest::Sent;

int64_t g_now = 1000;
int64_t Now() { return g_now; }

class MenuBuyTest : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        g_petSecondsSource = Now;
        g_now = 1000;
        if (!W().buy) W().buy = std::make_unique<MenuBuy>(nullptr, 0, 0, 0, 0);
        buy = W().buy.get();
        buy->SetPos(0, 0);
        g_roleAttr->cash = 100000;
    }
    void TearDown() override {
        g_petSecondsSource = nullptr;
        WindowFixture::TearDown();
    }
    static GameWindows& W() { return *g_game->windows; }
    static void Feed(const RecordBuilder& b) {
        auto bytes = b.Build();
        const RecordView rec(bytes.data(), bytes.size());
        if (rec.U8(1) == 40) HandleShopOpenMsg(rec);
        if (rec.U8(1) == 41) HandleShopOpenAltMsg(rec);
        if (rec.U8(1) == 51) HandleShopItemDescMsg(rec);
    }
    static RecordBuilder Open(uint8_t type, int8_t kind, uint32_t owner) {
        return RecordBuilder::Short(type).U8(0).U8(uint8_t(kind)).U32(owner).Raw(std::string(12, 'o'));
    }
    static RecordBuilder Goods(uint8_t n, int32_t price, int16_t icon, int16_t stack, uint8_t quality,
                               const std::string& name) {
        return RecordBuilder::Short(40).U8(n).I32(price).I16(icon).I16(stack).U8(0).U8(quality).Text(name);
    }
    static RecordBuilder Pet(uint8_t n, int32_t price, uint8_t blue, const std::string& name) {
        return RecordBuilder::Short(40).U8(n).I32(price).I16(0).I16(0).U8(blue).U8(0).Text(name);
    }
    // A shop of `kind` owned by 0x21 with goods 1..3 at 50, 70 and 90.
    void Shop(int8_t kind) {
        Feed(Open(40, kind, 0x21));
        Feed(Goods(1, 50, 3, 4, 1, "tea"));
        Feed(Goods(2, 70, 4, 0, 2, "rice"));
        Feed(Goods(3, 90, 5, 2, 3, "salt"));
        Sent();
    }
    // A press on grid cell k of the shown layout.
    void Click(int k) {
        const int y0 = buy->Tabbed() ? 54 : 33;
        buy->OnLButtonDown(0, At(13 + 34 * (k % 6) + 5, y0 + 34 * (k / 6) + 5));
    }
    MenuBuy* buy = nullptr;
};

TEST_F(MenuBuyTest, OpeningRecordsSetKindCurrencyAndLayout) {
    struct Case {
        uint8_t type;
        int8_t kind;
        int mode;
        std::string word;
        bool tabbed;
    };
    const Case cases[] = {
        {40, 0, MenuBuy::kModeGold, "金", false},
        {41, 0, MenuBuy::kModePoints, "点", false},
        {41, 1, MenuBuy::kModeStall, "金", true},
        {40, 16, MenuBuy::kModeReputation, GetTextLine(2350), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Feed(Open(c.type, c.kind, 0x77));
        EXPECT_EQ(buy->kind, c.kind);
        EXPECT_EQ(buy->owner_id, 0x77);
        EXPECT_EQ(buy->currency_mode, c.mode);
        EXPECT_EQ(std::string(buy->currency_word), c.word);
        EXPECT_EQ(buy->Tabbed(), c.tabbed);
        EXPECT_TRUE(buy->IsShown());
        EXPECT_TRUE(W().item_wnd && W().item_wnd->IsShown());
    }
}

TEST_F(MenuBuyTest, GoodsAndPetEntriesAreBounded) {
    Feed(Open(40, 1, 5));
    for (int n = 1; n <= 24; ++n) Feed(Goods(uint8_t(n), n, 1, 0, 1, "g"));
    Feed(Goods(24, 999, 1, 0, 1, "again"));  // a 25th entry is not kept
    EXPECT_EQ(buy->goods_count, 24);
    EXPECT_EQ(buy->goods[23].price, 24);
    EXPECT_EQ(buy->number_price[23], 999);  // the drag arrays follow the last record
    EXPECT_EQ(buy->goods[0].stack, 1);      // a stack of 0 counts as 1 in a stall
    for (int n = 25; n < 37; ++n) Feed(Pet(uint8_t(n), 100 * n, n == 26, "pet"));
    Feed(Pet(25, 1, 0, "twin"));
    EXPECT_EQ(buy->pet_count, 10);
    EXPECT_EQ(buy->pets[0].number, 24);
    EXPECT_EQ(buy->pets[1].blue, 1);
    EXPECT_EQ(buy->pet_list->GetRowCount(), 10);
    // A long name keeps 63 bytes in the grid.
    Feed(Open(40, 0, 5));
    Feed(Goods(1, 1, 1, 7, 1, std::string(150, 'n')));
    EXPECT_EQ(std::strlen(buy->goods[0].name), 63u);
    EXPECT_EQ(buy->goods[0].stack, 0);  // an NPC shop shows no stacks
}

TEST_F(MenuBuyTest, ClickingACellChoosesThatGoodAlone) {
    Shop(0);
    Click(0);
    buy->goods[0].chosen = 3;
    Click(2);
    EXPECT_EQ(buy->selected, 2);
    EXPECT_EQ(buy->goods[0].chosen, 0);
    EXPECT_EQ(buy->goods[2].chosen, 1);
    EXPECT_EQ(buy->total, 90);
    EXPECT_EQ(g_game->cursor->mode, 32);
    EXPECT_EQ(buy->drag_index, 2);
    // An empty cell does nothing.
    Click(10);
    EXPECT_EQ(buy->selected, 2);
}

TEST_F(MenuBuyTest, BuyLinesByKind) {
    struct Case {
        int8_t kind;
        std::string line;
        bool emptied;
    };
    const Case cases[] = {
        {0, "buy 21# 2 3 70\r\n", false},
        {1, "buy 33 2 3 70\r\n", true},
        {16, "buy_reputation 21# 2 3 70\r\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Shop(c.kind);
        if (c.kind == 1) buy->owner_id = 33;
        Click(1);
        buy->goods[1].chosen = 3;
        buy->RecomputeTotal();
        buy->OnShopBuy();
        EXPECT_EQ(Sent(), std::vector<std::string>{c.line});
        EXPECT_EQ(buy->goods_count == 0, c.emptied);
    }
}

TEST_F(MenuBuyTest, NothingIsBoughtWithoutSelectionOrCount) {
    Shop(0);
    buy->OnShopBuy();
    Click(0);
    buy->goods[0].chosen = 0;
    buy->RecomputeTotal();
    buy->OnShopBuy();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuBuyTest, AddButtonLimitsByKindStackAndMoney) {
    struct Case {
        int8_t kind;
        int cash;
        int presses;
        int chosen;
    };
    const Case cases[] = {
        {0, 100000, 40, 30},  // an NPC shop stops at 30
        {0, 200, 40, 4},      // 4 x 50 is all the money
        {1, 100000, 10, 4},   // a stall stops at the stack
        {16, 100000, 5, 1},   // a reputation shop never steps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        Shop(c.kind);
        g_roleAttr->cash = c.cash;
        Click(0);
        for (int i = 0; i < c.presses; ++i) buy->OnShopAdd();
        EXPECT_EQ(buy->goods[0].chosen, c.chosen);
        EXPECT_EQ(buy->total, 50 * c.chosen);
    }
    buy->OnShopSub();
    EXPECT_EQ(buy->goods[0].chosen, 0);
    buy->OnShopSub();
    EXPECT_EQ(buy->goods[0].chosen, 0);
}

TEST_F(MenuBuyTest, OverflowingTotalBecomesZeroWithANotice) {
    Shop(0);
    Click(0);
    buy->goods[0].price = 2000000000;
    buy->goods[0].chosen = 2;
    buy->RecomputeTotal();
    EXPECT_EQ(buy->total, 0);
    EXPECT_EQ(g_game->notice_banner->text, "The Total Price is too big");
}

TEST_F(MenuBuyTest, DroppedBagItemIsSoldOrAsksForTheAmount) {
    Shop(0);
    ItemBag& bag = *g_game->item_bag;
    bag.id[4] = 0x1a;
    bag.count[4] = 1;
    bag.id[5] = 0x1b;
    bag.count[5] = 6;
    struct Case {
        int slot;
        std::vector<std::string> lines;
        bool asks;
    };
    const Case cases[] = {
        {4, {"sell 21# 1a# 1\r\n"}, false},
        {50, {}, false},  // an empty slot sells nothing
        {5, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        if (W().input_count) W().input_count->Show(false);
        bag.picked_slot = c.slot;
        g_game->cursor->SetMode(16);
        EXPECT_EQ(buy->OnLButtonDown(0, At(20, 40)), 0);
        EXPECT_EQ(Sent(), c.lines);
        EXPECT_EQ(g_game->cursor->mode, 0);
        EXPECT_EQ(W().input_count && W().input_count->IsShown(), c.asks);
    }
    ASSERT_TRUE(W().input_count);
    W().input_count->on_count(4);
    EXPECT_EQ(Sent(), std::vector<std::string>{"sell 21# 1b# 4\r\n"});
    buy->OnShopSellCount(5, 0x1b, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuBuyTest, TheSaleAmountActsOnTheItemTheDialogWasOpenedFor) {
    Shop(0);
    buy->owner_id = 0x21;
    ItemBag& bag = *g_game->item_bag;
    struct Case {
        const char* name;
        int32_t id_at_ok;  // what slot 5 holds when OK is pressed
        int16_t count_at_ok;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"unchanged", 0x1b, 6, {"sell 21# 1b# 4\r\n"}},
        {"another item moved into the slot", 0x2c, 9, {}},
        {"the slot emptied", 0, 0, {}},
        {"fewer left than asked", 0x1b, 3, {"sell 21# 1b# 3\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bag.id[5] = 0x1b;
        bag.count[5] = 6;
        bag.picked_slot = 5;
        g_game->cursor->SetMode(16);
        buy->OnLButtonDown(0, At(20, 40));
        ASSERT_TRUE(W().input_count && W().input_count->IsShown());
        bag.id[5] = c.id_at_ok;
        bag.count[5] = c.count_at_ok;
        W().input_count->SetCount(4);
        W().input_count->InputCountConfirm();
        EXPECT_EQ(Sent(), c.lines);
    }
}

TEST_F(MenuBuyTest, DescriptionsAreAskedForAgainOnlyAfterTenSeconds) {
    Shop(1);
    buy->owner_id = 33;
    const LPARAM cell1 = At(13 + 34 + 5, 54 + 5);
    buy->OnMouseMove(0, cell1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"desc 33 2\r\n"});
    EXPECT_STREQ(buy->goods[1].desc, "X1000");
    g_now += 10;
    buy->OnMouseMove(0, cell1);
    EXPECT_TRUE(Sent().empty());
    g_now += 1;
    buy->OnMouseMove(0, cell1);
    EXPECT_EQ(Sent().size(), 1u);
    Feed(RecordBuilder::Short(51).U8(2).Raw("fine rice"));
    EXPECT_STREQ(buy->goods[1].desc, "fine rice");
    g_now += 100;
    buy->OnMouseMove(0, cell1);
    EXPECT_TRUE(Sent().empty());
    DescPopup::Description d;
    EXPECT_TRUE(buy->DescribeSlot(2, d));
    EXPECT_STREQ(d.text, "fine rice");
    EXPECT_FALSE(buy->DescribeSlot(1, d));  // still waiting
}

TEST_F(MenuBuyTest, RightClickOutsideButtonsClosesAndEveryHideSaysSo) {
    Shop(0);
    EXPECT_EQ(buy->OnRButtonDown(0, At(100, 150)), 0);
    EXPECT_FALSE(buy->IsShown());
    EXPECT_EQ(Sent(), std::vector<std::string>{"buy close\r\n"});
    buy->Show(false);
    EXPECT_EQ(Sent(), std::vector<std::string>{"buy close\r\n"});
    // A dragged good is only dropped.
    Shop(0);
    Click(0);
    EXPECT_EQ(buy->OnRButtonDown(0, At(100, 150)), 1);
    EXPECT_TRUE(buy->IsShown());
    EXPECT_EQ(g_game->cursor->mode, 0);
}

TEST_F(MenuBuyTest, TypedCountIsTakenWhenTheBoxLosesThePress) {
    Shop(0);
    Click(0);
    EXPECT_EQ(buy->OnLButtonDown(0, At(120, 215)), 1);  // into the count box
    ASSERT_TRUE(buy->count_box->focused);
    for (char ch : std::string("7")) buy->OnChar(ch, 0);
    buy->OnLButtonDown(0, At(100, 270));
    EXPECT_FALSE(buy->count_box->focused);
    EXPECT_EQ(buy->goods[0].chosen, 7);
    EXPECT_EQ(buy->total, 350);
}

// The count box takes the keys while it has the keyboard; Escape, and every
// key while it has not, goes on to the game (Escape closes the front window,
// the shortcut keys work beside the shop).
TEST_F(MenuBuyTest, KeysReachTheCountBoxOnlyWhileItHasTheKeyboard) {
    constexpr int kEscape = 27, kLeft = 0x25, kKeyQ = 'Q';
    Shop(0);
    Click(0);
    ASSERT_FALSE(buy->count_box->focused);
    EXPECT_NE(buy->OnKeyDown(kKeyQ, 0), 0);
    EXPECT_NE(buy->OnKeyDown(kEscape, 0), 0);
    EXPECT_EQ(buy->OnLButtonDown(0, At(120, 215)), 1);  // into the count box
    ASSERT_TRUE(buy->count_box->focused);
    EXPECT_EQ(buy->OnKeyDown(kLeft, 0), 0);
    EXPECT_NE(buy->OnKeyDown(kEscape, 0), 0);
}

TEST_F(MenuBuyTest, MoneyReachesTheGoodsList) {
    g_roleAttr->cash = 4321;
    buy->SyncMoney();
    EXPECT_EQ(buy->goods_list->money, 4321);
}

TEST_F(MenuBuyTest, StallTabsSwitchPagesAndButtons) {
    Shop(1);
    EXPECT_EQ(buy->button_count, 6);
    buy->OnLButtonDown(0, At(100, 35));
    EXPECT_EQ(buy->page, 1);
    EXPECT_EQ(buy->button_count, 2);
    buy->OnLButtonDown(0, At(20, 35));
    EXPECT_EQ(buy->page, 0);
}

}  // namespace
