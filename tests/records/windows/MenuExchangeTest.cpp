// The trade window: the trade record's subtypes, items dropped into the offer,
// the lock, unlock, accept and cancel lines, and the pets of both sides.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "records/TradeMsg.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "support/RecordBuilder.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuInputCount.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/PetBook.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuItemWnd.h"

namespace {

using wintest::At;
using wintest::Sent;

class MenuExchangeTest : public wintest::WindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("partner"));
        t = W().exchange.get();
        ASSERT_TRUE(t);
        t->SetPos(0, 0);
        Sent();
    }
    static GameWindows& W() { return *g_game->windows; }
    static void Feed(const RecordBuilder& b) {
        auto bytes = b.Build();
        HandleTradeMsg(RecordView(bytes.data(), bytes.size()));
    }
    static RecordBuilder Offer(uint8_t sub, int32_t firstId) {
        auto b = RecordBuilder::Short(38).U8(sub);
        for (int i = 0; i < 6; ++i) b.I32(i == 0 ? firstId : 0).I16(3).I16(2).U8(1);
        return b.U32(500);
    }
    // Holds bag slot `slot` (an item `id` of `count`) on the cursor, picked up
    // in the item window, and drops it on own cell `cell`.
    int Drop(int slot, int32_t id, int count, int cell) {
        ItemBag& bag = *g_game->item_bag;
        bag.id[slot] = id;
        bag.count[slot] = count;
        return Carry(slot, slot, cell);
    }
    // The item window's selection `selected`, the cursor carrying bag slot
    // `carried`, dropped on own cell `cell`.
    int Carry(int selected, int carried, int cell) {
        if (!W().item_wnd) W().item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
        W().item_wnd->selected_slot = selected;
        g_game->item_bag->picked_slot = carried;
        g_game->cursor->SetMode(16);
        return t->OnLButtonDown(0, At(13 + 40 * (cell % 3) + 5, 28 + 40 * (cell / 3) + 5));
    }
    void Tick() { t->OnLButtonDown(0, At(180, 115)); }
    void MakeSheet(const std::vector<std::string>& names) {
        W().person.reset();  // the old sheet goes first: its leaving unhooks the pet table
        W().person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
        MenuPerson& p = *W().person;
        for (size_t i = 0; i < names.size(); ++i) {
            p.pets[i].id = uint32_t(100 + i);
            p.pets[i].name = names[i];
        }
        p.own_count = int(names.size());
    }
    MenuExchange* t = nullptr;
};

TEST_F(MenuExchangeTest, LockLineCarriesTheWholeOffer) {
    ASSERT_EQ(Drop(0, 0x1A2B, 3, 0), 1);
    ASSERT_TRUE(W().input_count && W().input_count->IsShown()) << "no amount asked for the stack";
    W().input_count->SetCount(3);
    W().input_count->InputCountConfirm();
    EXPECT_STREQ(t->count_boxes[0]->text, "3");
    Tick();
    EXPECT_EQ(Sent(), std::vector<std::string>{"exchange + 5 1a2b#3 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#\r\n"});
    EXPECT_EQ(t->own_locked, 1);
    // A locked offer takes no items.
    EXPECT_EQ(Drop(1, 0x77, 1, 1), 0);
    EXPECT_EQ(t->cells[1].id, 0);
    Tick();
    EXPECT_EQ(Sent(), std::vector<std::string>{"exchange # 5\r\n"});
    EXPECT_EQ(t->own_locked, 0);
}

TEST_F(MenuExchangeTest, TypedCountsAndMoneyStayWithinWhatThePlayerHolds) {
    struct Case {
        const char* count;
        const char* money;
        int32_t cash;
        const char* line;
    };
    const Case cases[] = {
        {"3", "70", 1000, "exchange + 5 1a2b#3 0#0 0#0 0#0 0#0 0#0 $70 0# 0# 0#\r\n"},
        {"4294967299", "4294967299", 1000, "exchange + 5 1a2b#5 0#0 0#0 0#0 0#0 0#0 $1000 0# 0# 0#\r\n"},
        {"9", "5000", 0, "exchange + 5 1a2b#5 0#0 0#0 0#0 0#0 0#0 $0 0# 0# 0#\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        t->Open(0);
        t->SetPos(0, 0);
        Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("partner"));
        g_roleAttr->cash = c.cash;
        ASSERT_EQ(Drop(0, 0x1A2B, 5, 0), 1);  // a stack of five
        ASSERT_TRUE(W().input_count && W().input_count->IsShown());
        W().input_count->InputCountConfirm();  // one of them, then the count typed below
        t->count_boxes[0]->SetText(c.count);
        t->money_box->SetText(c.money);
        Sent();
        Tick();
        EXPECT_EQ(Sent(), std::vector<std::string>{c.line});
    }
}

// A single item goes in at once; a stack once the player said how many: OK
// puts that many in and closes the dialog, Cancel (or Esc) leaves the cell
// empty. An answer that comes after the offer was locked puts nothing in.
TEST_F(MenuExchangeTest, DroppedStackAsksHowMany) {
    struct Case {
        const char* name;
        int count;
        int answer;  // -1: no dialog; 0: cancelled; else OK with that amount
        bool lockFirst;
        const char* box;  // the cell's count box afterwards ("" for an empty cell)
    };
    const Case cases[] = {
        {"one item", 1, -1, false, "1"},
        {"a stack, four of it", 5, 4, false, "4"},
        {"a stack, cancelled", 5, 0, false, ""},
        {"a stack, the offer locked before OK", 5, 4, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->Open(0);
        t->SetPos(0, 0);
        Feed(RecordBuilder::Short(38).U8(1).U32(5).Text("partner"));
        if (W().input_count) W().input_count->Show(false);
        EXPECT_EQ(Drop(3, 0x40 + c.count, c.count, 2), 1);
        EXPECT_EQ(g_game->cursor->mode, 0);
        const bool shown = W().input_count && W().input_count->IsShown();
        EXPECT_EQ(shown, c.answer >= 0);
        if (shown) {
            EXPECT_EQ(t->cells[2].id, 0) << "the stack went in before its amount was chosen";
            if (c.lockFirst) Tick();
            if (c.answer > 0) {
                W().input_count->SetCount(c.answer);
                W().input_count->InputCountConfirm();
            } else {
                W().input_count->Cancel();
            }
            EXPECT_FALSE(W().input_count->IsShown());
        }
        const bool offered = c.box[0] != 0;
        EXPECT_EQ(t->cells[2].id, offered ? 0x40 + c.count : 0);
        EXPECT_STREQ(t->count_boxes[2]->text, c.box);
        Sent();
    }
}

TEST_F(MenuExchangeTest, FullOrRepeatedOffersChangeNothing) {
    for (int c = 0; c < 6; ++c) ASSERT_EQ(Drop(c, 0x100 + c, 1, c), 1);
    // A seventh item: every cell is full, the click is taken, nothing moves.
    EXPECT_EQ(Drop(10, 0x999, 1, 4), 1);
    EXPECT_EQ(t->cells[4].id, 0x104);
    // The same item again into a freed cell is refused and the click passes.
    t->OnRButtonDown(0, At(13 + 5, 28 + 5));
    EXPECT_EQ(t->cells[0].id, 0);
    EXPECT_EQ(Drop(1, 0x101, 1, 0), 0);
    EXPECT_EQ(t->cells[0].id, 0);
    // Without a held item nothing is taken.
    g_game->cursor->SetMode(0);
    EXPECT_EQ(t->OnLButtonDown(0, At(18, 33)), 1);
    EXPECT_EQ(t->cells[0].id, 0);
}

TEST_F(MenuExchangeTest, TheOfferTakesTheItemWindowsSelectionWhileTheCursorCarriesIt) {
    ItemBag& bag = *g_game->item_bag;
    bag.id[3] = 0x33;
    bag.count[3] = 1;
    bag.id[4] = 0x44;
    bag.count[4] = 1;
    bag.id[97] = 0x97;  // a worn item
    bag.count[97] = 1;
    struct Case {
        const char* name;
        int selected, carried;
        int32_t offered;
    };
    const Case cases[] = {
        {"the selection carried from the item window", 3, 3, 0x33},
        {"a worn item carried from the character sheet", 3, 97, 0},
        {"another bag item than the selection", 4, 3, 0},
        {"no selection in the item window", -1, 3, 0},
        {"a selection that holds nothing", 5, 5, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        t->ResetOffers();
        EXPECT_EQ(Carry(c.selected, c.carried, 0), 1);
        EXPECT_EQ(t->cells[0].id, c.offered);
        EXPECT_EQ(g_game->cursor->mode, c.offered ? 0 : 16);
    }
}

// A drag from the item window let go over an offer cell offers the item, as
// a click there does; the lock then sends it. A release over a cell with
// nothing carried, or outside the cells, offers nothing.
TEST_F(MenuExchangeTest, AnItemLetGoOverAnOfferCellIsOffered) {
    ItemBag& bag = *g_game->item_bag;
    bag.id[3] = 0x33;
    bag.count[3] = 1;
    W().item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    W().item_wnd->selected_slot = 3;
    bag.picked_slot = 3;
    g_game->cursor->SetMode(0);
    EXPECT_EQ(t->OnLButtonUp(0, At(13 + 40 + 5, 28 + 5)), 0);  // nothing carried
    EXPECT_EQ(t->cells[1].id, 0);
    g_game->cursor->SetMode(16);
    t->OnLButtonUp(0, At(5, 5));  // outside the cells
    EXPECT_EQ(g_game->cursor->mode, 16);
    EXPECT_EQ(t->OnLButtonUp(0, At(13 + 40 + 5, 28 + 5)), 1);
    EXPECT_EQ(t->cells[1].id, 0x33);
    EXPECT_EQ(g_game->cursor->mode, 0);
    Tick();
    const std::vector<std::string> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_NE(sent[0].find("33#"), std::string::npos) << sent[0];
}

TEST_F(MenuExchangeTest, AcceptFollowsBothLocks) {
    struct Step {
        const char* what;
        std::function<void()> act;
        bool accept;
    };
    const Step steps[] = {
        {"partner locks first", [&] { Feed(Offer(2, 0x55)); }, false},
        {"own lock makes both", [&] { Tick(); }, true},
        {"partner withdraws", [&] { Feed(RecordBuilder::Short(38).U8(3)); }, false},
        {"partner locks again", [&] { Feed(Offer(7, 0x56)); }, true},
        {"server disables", [&] { Feed(RecordBuilder::Short(38).U8(5)); }, false},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act();
        EXPECT_EQ(t->AcceptEnabled(), s.accept);
    }
    EXPECT_EQ(t->cells[6].id, 0x56);
    EXPECT_EQ(t->partner_money, 500);
}

TEST_F(MenuExchangeTest, AcceptedOfferCannotBeUnlockedButCancelWorks) {
    Tick();
    Feed(Offer(2, 0x55));
    Sent();
    t->OnExchangeAccept();
    EXPECT_EQ(Sent(), std::vector<std::string>{"exchange = 5\r\n"});
    Tick();
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(t->own_locked, 1);
    // A right click on the free area cancels.
    t->OnRButtonDown(0, At(200, 260));
    EXPECT_EQ(Sent(), std::vector<std::string>{"exchange - 5\r\n"});
    EXPECT_FALSE(t->IsShown());
}

TEST_F(MenuExchangeTest, PartnerPetText) {
    struct Case {
        const char* text;
        int count;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"|12|Lion|34|Wolf|", 2, {"Lion", "Wolf"}},
        {"|12|Lion|34|Wo", 1, {"Lion"}},  // a pair cut off by the end is not read
        {"|1|aaaaaaaaaaaaaaaaaaaaaaaaa|2|b|", 1, {"aaaaaaaaaaaaaaaaaaaa"}},
        {"|1|a|2|b|3|c|4|d|5|e|6|f|7|g|8|h|9|i|10|j|11|k|", 10, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        t->SetPartnerPets(c.text);
        EXPECT_EQ(t->partner_pet_count, c.count);
        for (size_t i = 0; i < c.names.size(); ++i) EXPECT_EQ(std::string(t->partner_pets[i].name), c.names[i]);
        EXPECT_EQ(t->partner_list->GetRowCount(), std::min(c.count, 3));
    }
    t->SetPartnerPets("|12|Lion|34|Wolf|");
    EXPECT_EQ(t->FindPetRow(34), 1);
    EXPECT_EQ(t->FindPetRow(56), -1);
    t->SetPartnerPets("12|Tiger|");
    EXPECT_EQ(t->partner_pet_count, 2);
    EXPECT_EQ(std::string(t->partner_pets[0].name), "Lion");
    // The partner's pets come with subtype 7.
    auto b = Offer(7, 0);
    b.Text("|9|Cat|");
    Feed(b);
    EXPECT_EQ(t->FindPetRow(9), 0);
}

TEST_F(MenuExchangeTest, AtMostThreePetsAreOffered) {
    MakeSheet({"a", "b", "c", "d"});
    t->Show(true);
    EXPECT_EQ(t->own_list->GetRowCount(), 3);
    for (int n = 0; n < 4; ++n) {
        SCOPED_TRACE(n);
        t->own_first = n < 3 ? 0 : 1;
        t->OnOwnPetList(0, n - t->own_first);
        t->OnExchangeOfferPet();
    }
    EXPECT_EQ(t->offered_pets[0], 100);
    EXPECT_EQ(t->offered_pets[2], 102);
    // The offered pet again changes nothing; withdrawing frees its slot.
    t->OnOwnPetList(0, 0);
    t->own_first = 0;
    t->OnOwnPetList(0, 1);
    EXPECT_EQ(t->buttons[2], t->withdraw_pet_button.get());
    t->OnExchangeWithdrawPet();
    EXPECT_EQ(t->offered_pets[1], 0);
    Tick();
    EXPECT_EQ(Sent(), std::vector<std::string>{"exchange + 5 0#0 0#0 0#0 0#0 0#0 0#0 $0 64# 0# 66#\r\n"});
}

TEST_F(MenuExchangeTest, OwnPetRowsFollowTheSheet) {
    MakeSheet({"a", "b"});
    t->Show(true);
    MenuPerson& p = *W().person;
    p.pets[2].id = 102;
    p.pets[2].name = "c";
    p.own_count = 3;
    t->UpdatePetRow(MenuPerson::kPetAdded, 2);
    EXPECT_EQ(t->own_pets[2].id, 102);
    EXPECT_EQ(t->own_list->GetRowCount(), 3);
    p.pets[0] = std::move(p.pets[1]);
    p.pets[1] = std::move(p.pets[2]);
    p.pets[2].Clear();
    p.own_count = 2;
    t->UpdatePetRow(MenuPerson::kPetRemoved, 0);
    EXPECT_EQ(t->own_pets[0].id, 101);
    EXPECT_EQ(t->own_pets[1].id, 102);
    EXPECT_EQ(t->own_pets[2].id, 0);
    EXPECT_EQ(t->own_list->GetRowCount(), 2);
}

TEST_F(MenuExchangeTest, DescriptionRequestsByCellSide) {
    Drop(0, 0x31, 1, 0);
    Feed(Offer(2, 0x32));
    Sent();
    t->OnHover(13 + 5, 28 + 5);
    t->OnHover(13 + 5, 160 + 5);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"desc 31#\r\n", "exchange ? 5 32\r\n"}));
    t->OnHover(13 + 5, 160 + 5);
    EXPECT_TRUE(Sent().empty());
    Feed(RecordBuilder::Short(38).U8(6).I32(0x32).Text("partner sword"));
    DescPopup::Description d;
    EXPECT_TRUE(t->DescribeSlot(7, d));
    EXPECT_STREQ(d.text, "partner sword");
    EXPECT_FALSE(t->DescribeSlot(1, d));
}

}  // namespace

// The details of a partner's pet (record 161, subtypes 23 to 25) land in the
// sheet's partner slot of its trade row; unknown pets are ignored.
TEST_F(MenuExchangeTest, PartnerPetDetailsFillTheSheetsPartnerSlots) {
    MakeSheet({});
    MenuPerson& p = *W().person;
    t->Show(true);
    t->SetPartnerPets("|12|Lion|34|Wolf|");
    auto pet = [](uint8_t sub, uint32_t id) { return RecordBuilder::Short(161).U8(sub).U32(id); };
    auto feed = [&p](const RecordBuilder& b) {
        auto bytes = b.Build();
        p.OnPetMessage(RecordView(bytes.data(), bytes.size()));
    };
    RecordBuilder details = pet(23, 34);
    for (int i = 0; i < 25; ++i) details.I32(i + 1);
    details.U8(1).Text("Wolf", 19);
    feed(details);
    const PetRecord& wolf = p.pets[size_t(kPartnerPetFirst + 1)];
    EXPECT_EQ(wolf.id, 34u);
    EXPECT_EQ(wolf.level, 1);
    EXPECT_EQ(wolf.model, 25);
    EXPECT_EQ(wolf.name, "Wolf");
    EXPECT_EQ(p.partner_count, 2);

    RecordBuilder quality = pet(24, 34);
    for (int i = 0; i < 8; ++i) quality.I32(10 * i);
    feed(quality);
    EXPECT_EQ(wolf.quality[7], 70);
    RecordBuilder skills = pet(25, 34);
    for (int i = 0; i < 10; ++i) skills.I32(i < 2 ? 500 + i : 0);
    feed(skills);
    EXPECT_EQ(wolf.skills[1].skill_id, 501);
    EXPECT_TRUE(wolf.skills[2].Empty());

    // A pet the partner does not offer, or a record cut short, changes nothing.
    RecordBuilder stranger = pet(23, 99);
    for (int i = 0; i < 25; ++i) stranger.I32(7);
    feed(stranger.U8(0).Text("Cat", 19));
    feed(pet(24, 12).I32(5));
    for (int s = kPartnerPetFirst; s < kShopPetFirst; ++s) EXPECT_NE(p.pets[size_t(s)].id, 99u);
    EXPECT_EQ(p.pets[size_t(kPartnerPetFirst)].quality[0], 0);
}

// A withdrawn offer takes back all the partner offered: the items, the money
// and the pets, with the pet list's rows, its bar, its choice and the details
// of a pet looked at; nothing withdrawn is listed, scrolled to or asked about
// afterwards.
TEST_F(MenuExchangeTest, AWithdrawnOfferTakesBackEveryPartOfIt) {
    struct Case {
        const char* offered;
        int32_t item;
        uint32_t money;
        const char* pets;  // the offer's pet text; null: an offer without pets (subtype 2)
    };
    const Case cases[] = {
        {"an item", 0x55, 0, nullptr},
        {"money", 0, 900, nullptr},
        {"one pet", 0, 0, "|12|Lion|"},
        {"five pets, the list scrolled", 0, 0, "|12|Lion|34|Wolf|56|Bear|78|Hawk|90|Fox|"},
        {"items, money and pets", 0x56, 700, "|12|Lion|34|Wolf|56|Bear|78|Hawk|"},
    };
    auto pet = [](uint8_t sub, uint32_t id) { return RecordBuilder::Short(161).U8(sub).U32(id); };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offered);
        MakeSheet({});
        MenuPerson& sheet = *W().person;
        auto feedPet = [&sheet](const RecordBuilder& b) {
            auto bytes = b.Build();
            sheet.OnPetMessage(RecordView(bytes.data(), bytes.size()));
        };
        t->Show(true);
        auto offer = RecordBuilder::Short(38).U8(c.pets ? 7 : 2);
        for (int i = 0; i < 6; ++i) offer.I32(i == 0 ? c.item : 0).I16(3).I16(2).U8(1);
        offer.U32(c.money);
        if (c.pets) offer.Raw(c.pets);
        Feed(offer);
        if (c.pets) {
            // The player scrolls to the last pet shown and looks at its details.
            t->OnExchangePartnerPetsDown();
            t->OnExchangePartnerPetsDown();
            const int row = std::min(t->partner_pet_count, 3) - 1;
            t->OnPartnerPetList(0, row);
            const int32_t id = t->partner_pets[t->partner_first + row].id;
            RecordBuilder details = pet(23, uint32_t(id));
            for (int i = 0; i < 25; ++i) details.I32(i + 1);
            feedPet(details.U8(0).Text("Pet", 19));
            RecordBuilder quality = pet(24, uint32_t(id));
            for (int i = 0; i < 8; ++i) quality.I32(10 * i);
            feedPet(quality);
            ASSERT_TRUE(W().pet_exchange && W().pet_exchange->IsShown());
        }
        Sent();

        Feed(RecordBuilder::Short(38).U8(3));
        for (int cell = MenuExchange::kOwnCells; cell < MenuExchange::kCells; ++cell) EXPECT_EQ(t->cells[cell].id, 0);
        EXPECT_EQ(t->partner_money, 0);
        EXPECT_EQ(t->partner_locked, 0);
        EXPECT_EQ(t->partner_pet_count, 0);
        for (int32_t id : {12, 34, 56, 78, 90}) EXPECT_EQ(t->FindPetRow(id), -1) << id;
        EXPECT_EQ(t->partner_list->GetRowCount(), 0);
        EXPECT_EQ(t->partner_bar->GetLineCount(), 0);
        EXPECT_EQ(t->partner_first, 0);
        EXPECT_EQ(t->selected_partner_row, -1);
        for (int s = kPartnerPetFirst; s < kPartnerPetFirst + MenuExchange::kPetRows; ++s)
            EXPECT_TRUE(sheet.pets[size_t(s)].Empty()) << s;
        EXPECT_FALSE(W().pet_exchange && W().pet_exchange->IsShown());
        // What the player does next finds none of it: the list's down arrow,
        // a press and a right press on its first row.
        t->OnExchangePartnerPetsDown();
        EXPECT_EQ(t->partner_list->GetRowCount(), 0);
        const LPARAM firstRow = At(t->x + t->partner_list->geom.x + 5, t->y + t->partner_list->geom.y + 3);
        t->OnLButtonDown(0, firstRow);
        t->OnRButtonDown(0, firstRow);
        EXPECT_FALSE(t->pet_menu->IsOpen());
        EXPECT_FALSE(W().pet_exchange && W().pet_exchange->IsShown());
        EXPECT_EQ(Sent(), std::vector<std::string>{});
    }
}
