// The stall window: the stall record, prices and their limits, items and pets
// put on sale and taken off, the income and the stall name.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/TradeMsg.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/StateButton.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/trade/MenuSell.h"

namespace {

using wintest::At;
using wintest::Sent;

class MenuSellTest : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        MenuSell::pet_rows_filled = 0;
        ItemBag& bag = *g_game->item_bag;
        bag.id[0] = 0x50;
        bag.count[0] = 3;
        bag.id[30] = 0x51;  // second bag page: no cell
        bag.count[30] = 1;
        W().person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
        MenuPerson& p = *W().person;
        for (int i = 0; i < 5; ++i) {
            p.pets[size_t(i)].id = uint32_t(200 + i);
            p.pets[size_t(i)].name = "pet" + std::to_string(i);
        }
        p.pets[1].flag = 1;
        p.own_count = 5;
        Stall(1, 1);
        s = W().sell.get();
        ASSERT_TRUE(s);
        s->SetPos(0, 0);
        Sent();
    }
    static GameWindows& W() { return *g_game->windows; }
    static void Feed(const RecordBuilder& b) {
        auto bytes = b.Build();
        HandleStallMsg(RecordView(bytes.data(), bytes.size()));
    }
    static void Stall(uint8_t open, uint8_t anew) { Feed(RecordBuilder::Short(123).U8(0).U8(open).U8(anew)); }
    void Price(const char* text) { s->price_box->SetText(text); }
    MenuSell* s = nullptr;
};

TEST_F(MenuSellTest, OpeningAndClosingTheStall) {
    EXPECT_TRUE(s->IsShown());
    EXPECT_EQ(g_roleAttr->stall_open, 1);
    EXPECT_EQ(g_hero->shopflag, 1);
    EXPECT_EQ(s->pet_list->GetRowCount(), 5);
    EXPECT_EQ(s->pet_rows[1].id, 201);
    EXPECT_EQ(s->entries[0].id, 0x50);
    // A right click hides the window; the stall stays open.
    EXPECT_EQ(s->OnRButtonDown(0, At(100, 150)), 0);
    EXPECT_FALSE(s->IsShown());
    EXPECT_EQ(g_roleAttr->stall_open, 1);
    Stall(0, 0);
    EXPECT_EQ(g_roleAttr->stall_open, 0);
    EXPECT_EQ(g_hero->shopflag, 0);
    EXPECT_EQ(MenuSell::pet_rows_filled, 0);
}

TEST_F(MenuSellTest, ItemPriceLimits) {
    struct Case {
        const char* price;
        bool sent;
    };
    const Case cases[] = {{"50000000", true}, {"50000001", false}, {"0", false},
                          {"", false},        {"1", true},         {"4294967299", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.price);
        s->selected = 0;
        Price(c.price);
        s->OnSellPutOnSale();
        const auto lines = Sent();
        if (c.sent) {
            EXPECT_EQ(lines, std::vector<std::string>{std::string("store + 50# ") + c.price + " \r\n"});
            EXPECT_NE(g_game->item_bag->lock_flags[0], 0);
        } else {
            EXPECT_TRUE(lines.empty());
            EXPECT_EQ(g_game->notice_banner->text, "The Price can not be 0 or too big");
        }
        s->OnSellTakeOff();
        Sent();
    }
    EXPECT_EQ(g_game->item_bag->lock_flags[0], 0);
}

TEST_F(MenuSellTest, APriceTypedWithEnterIsKeptOnlyWithinTheRange) {
    struct Case {
        const char* typed;
        int32_t kept;
        const char* notice;
    };
    const Case cases[] = {
        {"120", 120, ""},
        {"50000000", 50000000, ""},
        {"0", 7, "Can not be 0!"},
        {"50000001", 7, "The Price can not be 0 or too big"},
        {"4294967299", 7, "The Price can not be 0 or too big"},  // never wraps to 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        s->selected = 0;
        s->entries[0].price = 7;
        g_game->notice_banner->text.clear();
        Price(c.typed);
        s->OnSellPriceEnter();
        EXPECT_EQ(s->entries[0].price, c.kept);
        EXPECT_EQ(g_game->notice_banner->text, c.notice);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(MenuSellTest, TakingAnItemOffUnlocksAndSaysSo) {
    s->selected = 0;
    Price("10");
    s->OnSellPutOnSale();
    Sent();
    s->OnSellTakeOff();
    EXPECT_EQ(Sent(), std::vector<std::string>{"store - 50#\r\n"});
    EXPECT_EQ(s->entries[0].on_sale, 0);
    EXPECT_EQ(s->entries[0].count, 3);
}

TEST_F(MenuSellTest, PetsOnSale) {
    s->page = 1;
    s->SelectPageButtons();
    auto put = [&](int row, const char* price) {
        s->OnPetList(0, row);
        Price(price);
        s->OnSellPutOnSale();
        return Sent();
    };
    EXPECT_EQ(put(0, "100"), std::vector<std::string>{"store + c8# 100 \r\n"});
    EXPECT_TRUE(put(0, "100").empty());  // the same pet twice: one line
    EXPECT_TRUE(put(1, "0").empty());
    EXPECT_EQ(g_game->notice_banner->text, "Pet Price is out of range");
    EXPECT_EQ(put(1, "5").size(), 1u);
    EXPECT_EQ(put(2, "5").size(), 1u);
    EXPECT_TRUE(put(3, "5").empty());  // a fourth pet is refused
    EXPECT_EQ(s->pets_on_sale_count, 3);
    s->OnPetList(0, 1);
    s->OnSellTakeOff();
    EXPECT_EQ(Sent(), std::vector<std::string>{"store - c9#\r\n"});
    EXPECT_EQ(s->pets_on_sale_count, 2);
    EXPECT_EQ(s->pets_on_sale[0], 200);
    EXPECT_EQ(s->pets_on_sale[1], 202);
    EXPECT_EQ(put(3, "5").size(), 1u);
}

TEST_F(MenuSellTest, IncomeSalesAndName) {
    Feed(RecordBuilder::Short(123).U8(uint8_t(-3)).I32(100));
    Feed(RecordBuilder::Short(123).U8(uint8_t(-3)).I32(250));
    EXPECT_EQ(s->income, 350);
    Feed(RecordBuilder::Short(123).U8(uint8_t(-3)).I32(INT32_MAX));
    EXPECT_EQ(s->income, INT32_MAX);
    Feed(RecordBuilder::Short(123).U8(uint8_t(-1)).Raw(std::string(40, 'n')));
    EXPECT_EQ(std::string(g_hero->shopname), std::string(19, 'n'));
    EXPECT_STREQ(s->name_box->text, g_hero->shopname);
    // A sale of bag slot 1 puts its entry on sale; a later slot has no entry.
    Feed(RecordBuilder::Short(123).U8(1).I32(77));
    EXPECT_EQ(s->entries[0].price, 77);
    EXPECT_EQ(s->entries[0].on_sale, 1);
    Feed(RecordBuilder::Short(123).U8(31).I32(5));
    Feed(RecordBuilder::Short(123).U8(200).I32(5));
    Feed(RecordBuilder::Short(123).U8(2));  // no price at all
}

TEST_F(MenuSellTest, SaleNoticesReachTheMessagesPageTheButtonOpens) {
    s->OnSellMessages();
    ASSERT_TRUE(W().sys_msn);
    EXPECT_TRUE(W().sys_msn->IsShown());
    const int tab = W().sys_msn->current_tab;
    EXPECT_EQ(tab, MenuSysMsn::TabOfChannel(8));
    Feed(RecordBuilder::Short(123).U8(uint8_t(-2)).Raw("sold: tea"));
    ASSERT_GE(tab, 0);
    EXPECT_GT(W().sys_msn->boxes[tab]->GetLineCount(), 0);
}

// A sale made before the player ever opened the message log is kept there
// all the same: the log is made for it, as the chat makes it for its lines.
TEST_F(MenuSellTest, ASaleBeforeTheMessageLogWasOpenedIsKept) {
    ASSERT_FALSE(W().sys_msn);
    Feed(RecordBuilder::Short(123).U8(uint8_t(-2)).Raw("sold: tea"));
    ASSERT_TRUE(W().sys_msn) << "the sale was dropped";
    EXPECT_FALSE(W().sys_msn->IsShown());
    const int tab = MenuSysMsn::TabOfChannel(8);
    ASSERT_GE(tab, 0);
    EXPECT_EQ(W().sys_msn->boxes[tab]->GetLineCount(), 1);
}

// The stall sells a slot's whole pile (its line names no count): the count
// buttons are disabled, and a press on one changes nothing.
TEST_F(MenuSellTest, TheCountButtonsAreDisabled) {
    s->Show(true);
    s->selected = 0;  // the bag slot with three
    const int16_t count = s->entries[0].count;
    for (MenuButton* b : {s->add_button.get(), s->sub_button.get()}) {
        EXPECT_EQ(b->state, StateButton::kDisabled);
        s->OnLButtonDown(0, At(b->geom.x + b->geom.w / 2, b->geom.y + b->geom.h / 2));
        s->OnLButtonUp(0, At(b->geom.x + b->geom.w / 2, b->geom.y + b->geom.h / 2));
    }
    EXPECT_EQ(s->entries[0].count, count);
}

TEST_F(MenuSellTest, StallNameIsCheckedBeforeItIsSent) {
    s->name_box->SetText("corner shop");
    s->OnSellNameEnter();
    EXPECT_EQ(Sent(), std::vector<std::string>{"store name corner shop\r\n"});
    s->name_box->SetText("a name much longer than twenty");
    s->OnSellNameEnter();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuSellTest, RemovedPetLeavesTheRows) {
    MenuPerson& p = *W().person;
    for (int i = 1; i < 5; ++i) p.pets[size_t(i - 1)] = std::move(p.pets[size_t(i)]);
    p.pets[4].Clear();
    p.own_count = 4;
    s->RemovePetRow(0);
    EXPECT_EQ(s->pet_rows[0].id, 201);
    EXPECT_EQ(s->pet_rows[3].id, 204);
    EXPECT_EQ(s->pet_rows[4].id, 0);
    EXPECT_EQ(s->pet_list->GetRowCount(), 4);
}

TEST_F(MenuSellTest, ItemsOnSaleStayLockedUntilTheStallCloses) {
    ItemBag& bag = *g_game->item_bag;
    bag.id[1] = 0x52;
    bag.count[1] = 1;
    s->selected = 0;
    Price("10");
    s->OnSellPutOnSale();
    Feed(RecordBuilder::Short(123).U8(1).I32(10));  // the server confirms the sale of slot 0
    ASSERT_EQ(s->entries[0].on_sale, 1);
    bag.SetLock(1, 0);  // a lock the stall does not own
    ASSERT_NE(bag.lock_flags[0], 0);
    s->Show(false);  // the stall stays open
    EXPECT_NE(bag.lock_flags[0], 0);
    EXPECT_EQ(bag.lock_flags[1], 0);
    s->Show(true);
    s->Show(false);
    EXPECT_NE(bag.lock_flags[0], 0);
    Stall(0, 0);  // the stall closes
    EXPECT_EQ(bag.lock_flags[0], 0);
}

TEST_F(MenuSellTest, ClosingButtonSendsAndHides) {
    s->OnSellCloseStall();
    EXPECT_EQ(Sent(), std::vector<std::string>{"store close\r\n"});
    EXPECT_FALSE(s->IsShown());
}

}  // namespace
