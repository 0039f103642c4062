// The bag window: bag kinds, picking up and dropping items (the carry the
// crafting windows read), the lines of right clicks, description requests,
// storage withdrawals and the buy answer of a dragged shop good.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/InputState.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "support/WindowsFixture.h"
#include "ui/ChatInput.h"
#include "ui/MenuInputCount.h"
#include "ui/TcbImage.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/TradeWindowSupport.h"

namespace {

using tradetest::Lines;
using wintest::At;
using wintest::Sent;

class MenuItemWndTest : public tradetest::TradeFixtureOn<WindowsFixture> {
protected:
    void SetUp() override {
        TradeFixture::SetUp();
        g_game->windows->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
        wnd = g_game->windows->item_wnd.get();
        wnd->SetBagKinds(24242424);  // four bags of kind 24
        wnd->Show(true);
        Sent();
    }
    // The middle of cell c of the current page, in screen coordinates.
    LPARAM CellPoint(int c) const { return At(wnd->x + 19 + 36 * (c % 6) + 10, wnd->y + 53 + 38 * (c / 6) + 10); }
    LPARAM TabPoint(int tab) const { return At(wnd->x + 36 + 44 * tab + 5, wnd->y + 35); }
    void Left(LPARAM p) { wnd->OnLButtonDown(0, p); }
    int Right(LPARAM p) {
        g_fakeNow += 2000;  // past the right-click pause
        return wnd->OnRButtonDown(0, p);
    }
    MenuItemWnd* wnd = nullptr;
};

TEST_F(MenuItemWndTest, BagKindsAreTwoDigitsPerPageFromTheRight) {
    struct Case {
        int32_t value;
        int32_t kinds[4];
    };
    for (Case c :
         {Case{24061204, {4, 12, 6, 24}}, Case{0, {0, 0, 0, 0}}, Case{3, {3, 0, 0, 0}}, Case{-102, {2, 1, 0, 0}}}) {
        SCOPED_TRACE(c.value);
        std::strcpy(wnd->bag_desc[1], "old bag");
        wnd->SetBagKinds(c.value);
        for (int i = 0; i < 4; ++i) EXPECT_EQ(wnd->bag_kinds[i], c.kinds[i]);
        EXPECT_STREQ(wnd->bag_desc[1], "");
    }
}

TEST_F(MenuItemWndTest, CellsBeyondTheBagAndPagesOfKinds1To3AreMarked) {
    tradetest::LoadCellMarks();
    wnd->x = wnd->y = 0;
    struct Case {
        int kind;
        int first_marked;  // every cell from here on is marked
    };
    for (Case c : {Case{4, 4}, Case{12, 12}, Case{24, 24}, Case{0, 0}, Case{1, 0}, Case{2, 0}, Case{3, 0}}) {
        SCOPED_TRACE(c.kind);
        wnd->bag_kinds[0] = c.kind;
        Put(0, 0x10, 5);  // an item does not lift the mark of its cell
        WCanvas canvas(260, 240);
        canvas.Clear(0);
        wnd->Draw(&canvas);
        for (int cell = 0; cell < MenuItemWnd::kCells; ++cell) {
            SCOPED_TRACE(cell);
            // The mark sits 2 pixels up and left of the cell.
            const int mx = 19 + 36 * (cell % 6) - 2, my = 53 + 38 * (cell / 6) - 2;
            EXPECT_EQ(tradetest::Painted(canvas, mx, my, tradetest::kBlockedRgb), cell >= c.first_marked);
        }
    }
}

TEST_F(MenuItemWndTest, NothingBehindTheCellAreaShowsThroughTheWindow) {
    wnd->x = wnd->y = 0;
    wnd->bag_kinds[0] = 24;
    picture_test::MemoryPack pack("menu.dat", {{"menu/later.tcb", tradetest::SolidPicture(260, 240, 0x0000FF)}});
    TcbImage later;
    ASSERT_EQ(later.Load("menu/later.tcb"), 0);
    WCanvas canvas(260, 240);
    canvas.Clear(0);
    wnd->Draw(&canvas);
    // What the frame paints after the window (the map behind it).
    winparts::DrawPicture(&canvas, later, 0, 0);
    struct Point {
        int x, y;
        bool covered;
    };
    for (Point p : {Point{17, 49, true}, Point{236, 203, true}, Point{120, 120, true}, Point{16, 49, false},
                    Point{237, 120, false}, Point{120, 48, false}, Point{120, 204, false}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        EXPECT_EQ(tradetest::Painted(canvas, p.x, p.y, 0x0000FF), !p.covered);
    }
}

// The selection ring marks the selected item: it goes with the item and
// never shows on the same cell of another page.
TEST_F(MenuItemWndTest, TheSelectionRingMarksOnlyTheSelectedItem) {
    constexpr uint32_t kRingRgb = 0x0000FF;
    {
        picture_test::MemoryPack pack("menu.dat", {{"menu/share/selbox.tcb", tradetest::SolidPicture(4, 4, kRingRgb)}});
        ASSERT_EQ(wnd->select_frame.Load("menu/share/selbox.tcb"), 0);
    }
    wnd->x = wnd->y = 0;
    Put(2, 0x100, 5);
    Put(24 + 2, 0x101, 5);  // an item on the same cell of the second page
    Right(CellPoint(2));
    ASSERT_EQ(wnd->selected_slot, 2);
    const auto ringShown = [&] {
        WCanvas canvas(260, 240);
        canvas.Clear(0);
        wnd->Draw(&canvas);
        return tradetest::Painted(canvas, 19 + 36 * 2 + 1, 53 + 1, kRingRgb);
    };
    EXPECT_TRUE(ringShown());
    wnd->page = 1;  // the same cell of the next page
    EXPECT_FALSE(ringShown());
    wnd->page = 0;
    Bag().RemoveItem(0x100);  // used up, sold or dropped
    EXPECT_FALSE(ringShown());
}

TEST_F(MenuItemWndTest, PickingUpSetsTheCarryTheCraftingWindowsRead) {
    Put(2, 0x100, 5, 1, "herb", 7);
    Left(CellPoint(2));
    EXPECT_EQ(Bag().picked_slot, 2);
    EXPECT_EQ(Cursor().mode, 16);
    EXPECT_STREQ(Cursor().command, "7 256 2 herb");
    EXPECT_EQ(wnd->selected_slot, 2);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MenuItemWndTest, DroppingTheCarriedItem) {
    Put(2, 0x100, 5);
    struct Case {
        const char* name;
        std::function<void()> drop;
        Lines lines;
    };
    Case cases[] = {
        {"on another cell: its 1-based position", [&] { Left(CellPoint(9)); }, {"move 100# 10\r\n"}},
        {"on its own cell: nothing", [&] { Left(CellPoint(2)); }, {}},
        {"on another page's tab: the 1-based page", [&] { Left(TabPoint(3)); }, {"move 100# to 4\r\n"}},
        {"on its own page's tab: nothing", [&] { Left(TabPoint(0)); }, {}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        Left(CellPoint(2));
        ASSERT_EQ(Cursor().mode, 16);
        c.drop();
        EXPECT_EQ(Sent(), c.lines);
        EXPECT_EQ(Cursor().mode, 0);
    }
}

TEST_F(MenuItemWndTest, ACarryFromElsewhereMovesTheCarriedItemNotTheSelection) {
    Put(2, 0x100, 5);
    Put(4, 0x200, 5);
    Left(CellPoint(4));     // selected and picked: slot 4
    Bag().picked_slot = 2;  // another window took over the carry
    Left(CellPoint(7));
    EXPECT_EQ(Sent(), Lines{"move 100# 8\r\n"});
}

TEST_F(MenuItemWndTest, AWornItemFromTheCharacterSheetIsTakenOff) {
    g_game->windows->person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
    Put(99, 0x300, 1);
    Bag().picked_slot = 99;
    Cursor().SetMode(16);
    Left(CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"remove 4\r\n"});
    EXPECT_EQ(Cursor().mode, 0);
}

TEST_F(MenuItemWndTest, TabsWithoutABagIgnoreClicksAndOthersTurnThePage) {
    wnd->SetBagKinds(4);
    Left(TabPoint(2));
    EXPECT_EQ(wnd->page, 0);
    wnd->SetBagKinds(1204);
    Left(TabPoint(1));
    EXPECT_EQ(wnd->page, 1);
    Put(30, 0x100, 5);  // page 2, cell 6
    Left(CellPoint(6));
    EXPECT_EQ(Bag().picked_slot, 30);
}

TEST_F(MenuItemWndTest, AnOpenStallRefusesEveryBagAction) {
    Put(2, 0x100, 5);
    g_roleAttr->stall_open = 1;
    Left(CellPoint(2));
    EXPECT_NE(Cursor().mode, 16);
    EXPECT_EQ(Right(CellPoint(2)), 0);
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MenuItemWndTest, KeySlotsAndShortcutSlotsDroppedOnTheWindowAreUnbound) {
    Cursor().SetMode(19, "7");
    Left(CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"key 7 0\r\n"});
    EXPECT_EQ(Cursor().mode, 0);
    Cursor().SetMode(19, "41");  // not a skill key
    Left(CellPoint(0));
    EXPECT_EQ(Sent(), Lines{});
    g_game->shortcut_bar.BindItemByName(2, "herb");
    Cursor().SetMode(33);
    Cursor().drag_id = 2;
    Left(CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"key 43 0\r\n"});
    EXPECT_EQ(Cursor().mode, 0);
}

TEST_F(MenuItemWndTest, RightClickLinesByKind) {
    Person target(false);
    struct Case {
        const char* name;
        int kind;
        bool shop;
        int targetState;  // 0 none, 1 living player, 2 dead
        Lines lines;
    };
    const Case cases[] = {
        {"sold to the open shop", 3, true, 0, {"sell 55# 100# 1\r\n"}},
        {"used without a shop", 3, false, 0, {"use 100#\r\n"}},
        {"a target item without a target", 24, false, 0, {}},
        {"a target item on a dead target", 24, false, 2, {}},
        {"a target item on a player", 24, false, 1, {"use 100# for 777\r\n"}},
        {"anything else is used", 7, false, 0, {"use 100#\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(0, 0x100, c.kind);
        wnd->shop_query = nullptr;
        if (c.shop)
            wnd->shop_query = [](int32_t* owner, int* kind) {
                *owner = 0x55;
                *kind = 0;
                return true;
            };
        g_targetPerson = nullptr;
        g_targetId = -1;
        if (c.targetState) {
            target.id = 12;
            target.real_id = 777;
            target.is_player = 1;
            target.if_die = c.targetState == 2 ? 1 : 0;
            g_targetPerson = &target;
            g_targetId = 12;
        }
        EXPECT_EQ(Right(CellPoint(0)), 1);
        EXPECT_EQ(Sent(), c.lines);
    }
    g_targetPerson = nullptr;
    g_targetId = -1;
}

TEST_F(MenuItemWndTest, RightClicksAskTheGamesShopAndBoxWindows) {
    // A shown shop buys sellable items; a hidden one lets them be used.
    auto& buy = g_game->windows->buy;
    buy = std::make_unique<MenuBuy>(nullptr, 0, 0, 0, 0);
    buy->owner_id = 0x55;
    buy->kind = 0;
    buy->Show(true);
    Put(0, 0x100, 3);
    Right(CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"sell 55# 100# 1\r\n"});
    buy->Show(false);
    EXPECT_EQ(Sent(), Lines{"buy close\r\n"});
    g_fakeNow += 1500;
    Right(CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"use 100#\r\n"});
    // A box goes nowhere while the box window waits, idle, for one.
    auto& ark = g_game->windows->ark;
    ark = std::make_unique<MenuArk>(nullptr, 0, 0, 0, 0);
    ark->Show(true);
    Put(1, 0x101, 7, 1, "BlueBox");
    g_fakeNow += 1500;
    Right(CellPoint(1));
    EXPECT_TRUE(Sent().empty());
    ark->spinning = 1;
    g_fakeNow += 1500;
    Right(CellPoint(1));
    EXPECT_EQ(Sent(), Lines{"use 101#\r\n"});
}

TEST_F(MenuItemWndTest, ASecondRightClickWithinASecondIsIgnored) {
    Put(0, 0x100, 7);
    Right(CellPoint(0));
    g_fakeNow += 500;
    wnd->OnRButtonDown(0, CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"use 100#\r\n"});
}

TEST_F(MenuItemWndTest, PetBagShowsAndUsesOnlyPetFood) {
    g_game->windows->person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
    MenuPerson& sheet = *g_game->windows->person;
    sheet.pets[0].id = 0x44;
    sheet.own_count = 1;
    sheet.selected_pet = 0;
    Put(0, 0x100, 5);
    Put(1, 0x101, 10);
    wnd->ShowPetBag("Rex");
    EXPECT_FALSE(wnd->IsCellShown(0));
    EXPECT_TRUE(wnd->IsCellShown(1));
    Left(CellPoint(0));
    EXPECT_NE(Cursor().mode, 16);
    Right(CellPoint(0));
    Right(CellPoint(1));
    EXPECT_EQ(Sent(), Lines{"use 101# pet 44#\r\n"});
    wnd->Show(true);
    EXPECT_EQ(wnd->pet_bag, 0);
}

TEST_F(MenuItemWndTest, ARightClickOutsideTheCellsClosesTheWindow) {
    EXPECT_EQ(wnd->OnRButtonDown(0, At(wnd->x + 100, wnd->y + 12)), 1);
    EXPECT_FALSE(wnd->IsShown());
}

TEST_F(MenuItemWndTest, DescriptionsAreAskedForAtMostEveryTenSeconds) {
    Put(0, 0x100, 5);
    wnd->OnMouseMove(0, CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"desc 100#\r\n"});
    EXPECT_EQ(wnd->hovered_slot, 0);
    g_fakeNow += 5000;
    wnd->OnMouseMove(0, CellPoint(0));
    EXPECT_EQ(Sent(), Lines{});
    g_fakeNow += 6000;
    wnd->OnMouseMove(0, CellPoint(0));
    EXPECT_EQ(Sent(), Lines{"desc 100#\r\n"});
    // The bag of page 3.
    wnd->OnMouseMove(0, At(wnd->x + 83 + 43 + 5, wnd->y + 40));
    EXPECT_EQ(Sent(), Lines{"desc 49\r\n"});
    EXPECT_TRUE(wnd->TakeBagDescription(49, "a leather bag"));
    EXPECT_STREQ(wnd->bag_desc[1], "a leather bag");
    EXPECT_FALSE(wnd->TakeBagDescription(50, "not a bag"));
}

TEST_F(MenuItemWndTest, ShiftClickLinksTheItemIntoTheChatLine) {
    Put(0, 0x100, 5, 1, "herb");
    g_hero->id = 9;
    if (!g_game->chat_input) g_game->chat_input = std::make_unique<ChatInput>(g_game, 78, 543, 245, 18);
    KeyModifiers mods;
    mods.shift = 1;
    KeyModifiers* saved = g_keyMods;
    g_keyMods = &mods;
    Left(CellPoint(0));
    g_keyMods = saved;
    EXPECT_NE(Cursor().mode, 16);
    EXPECT_NE(std::string(g_game->chat_input->text).find("\t*16777215,[herb]=9,256,0\t/"), std::string::npos);
    EXPECT_EQ(g_game->chat_input->focused, 1);
}

TEST_F(MenuItemWndTest, StorageEntriesDroppedOnAFreeCellComeOut) {
    g_game->windows->pawn = std::make_unique<MenuPawn>(nullptr, 0, 0, 0, 0);
    MenuPawn& pawn = *g_game->windows->pawn;
    pawn.keeper_id = 0x77;
    pawn.entries[2] = MenuPawn::Entry{3, 5, 1, 1};  // one piece of kind 1
    pawn.entries[3] = MenuPawn::Entry{4, 5, 6, 0};  // a stack of six
    pawn.selected_slot = 2;
    Cursor().SetMode(23);
    Left(CellPoint(4));
    EXPECT_EQ(Sent(), Lines{"pawn - 77# 3#1 5\r\n"});
    EXPECT_EQ(Cursor().mode, 0);

    pawn.selected_slot = 3;
    Cursor().SetMode(23);
    Left(CellPoint(4));
    EXPECT_EQ(Sent(), Lines{});
    MenuInputCount& dialog = *g_game->windows->input_count;
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(pawn.pending_entry, 3);
    ASSERT_TRUE(dialog.on_count);
    dialog.on_count(2);
    EXPECT_EQ(Sent(), Lines{"pawn - 77# 4#2 5\r\n"});

    // The cell the drag ended on took another item before OK: nothing comes out.
    Cursor().SetMode(23);
    Left(CellPoint(4));
    ASSERT_TRUE(dialog.on_count);
    g_game->item_bag->id[4] = 0x55;
    g_game->item_bag->count[4] = 1;
    dialog.on_count(2);
    EXPECT_EQ(Sent(), Lines{});
    g_game->item_bag->id[4] = 0;
    dialog.Show(false);

    // A drag whose entry is gone sends nothing.
    pawn.selected_slot = -1;
    Cursor().SetMode(23);
    Left(CellPoint(4));
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MenuItemWndTest, BuyingADraggedShopGood) {
    g_roleAttr->cash = 100;
    struct Case {
        const char* name;
        int amount;
        ShopDragged good;
        Lines lines;
    };
    const Case cases[] = {
        {"an NPC shop writes its owner in hex", 3, {0x20, 0, 5, 30}, {"buy 20# 5 3\r\n"}},
        {"shop kind 1 writes it in decimal", 1, {32, 1, 5, 100}, {"buy 32 5 1\r\n"}},
        {"not enough money", 1, {0x20, 0, 5, 101}, {}},
        {"one piece affordable, three not", 3, {0x20, 0, 5, 90}, {}},
        {"a huge amount never wraps the cost", 2147483647, {0x20, 0, 5, 1000}, {}},
        {"no amount", 0, {0x20, 0, 5, 1}, {}},
        {"a negative total", 1, {0x20, 0, 5, -1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnItemWndBuyCount(c.amount, c.good);
        EXPECT_EQ(Sent(), c.lines);
    }
}

}  // namespace
