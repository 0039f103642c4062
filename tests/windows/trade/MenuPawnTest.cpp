// The storage window: pages and entries from the storage record, deposits of
// carried bag items, moves of entries, page tabs and the savings account.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "support/RecordBuilder.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/EditBox.h"
#include "ui/MenuInputCount.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/MenuPawn.h"
#include "windows/trade/TradeWindowSupport.h"

namespace {

using tradetest::Lines;
using wintest::At;
using wintest::Sent;

class MenuPawnTest : public tradetest::TradeFixture {
protected:
    void SetUp() override {
        TradeFixture::SetUp();
        g_game->windows->pawn = std::make_unique<MenuPawn>(nullptr, 0, 0, 0, 0);
        pawn = g_game->windows->pawn.get();
        pawn->Show(true);
        Sent();
    }
    // Record 91 as the handler passes it: the whole short record.
    static void Apply(MenuPawn& p, const RecordBuilder& b) {
        auto bytes = b.Build();
        RecordView rec(bytes.data(), bytes.size());
        if (rec.U8(3) == 0)
            p.BeginPage(rec);
        else if (rec.U8(0) < 6)
            p.ClearSlot(rec);
        else
            p.SetSlot(rec);
    }
    void Page(int page, int count) { Apply(*pawn, RecordBuilder::Short(91).U8(page).U8(0).I32(0x77).U8(count)); }
    void Entry(int page, int n, int icon, int amount, int kind) {
        Apply(*pawn, RecordBuilder::Short(91).U8(page).U8(n).I16(icon).I16(amount).U8(kind).U8(0).Raw("ore"));
    }
    LPARAM EntryPoint(int n) const {
        return At(pawn->x + 13 + 40 * ((n - 1) % 7) + 10, pawn->y + 32 + 37 * ((n - 1) / 7) + 10);
    }
    MenuPawn* pawn = nullptr;
};

TEST_F(MenuPawnTest, PageStartsClampThePageCountAndMoveTheTabs) {
    struct Case {
        int first_before, page, count;
        int page_count, current, first;
    };
    for (Case c : {Case{0, 1, 20, 16, 0, 0}, Case{0, 7, 7, 7, 6, 2}, Case{5, 2, 9, 9, 1, 1}, Case{0, 3, -4, 1, 0, 0}}) {
        SCOPED_TRACE(c.page);
        pawn->first_tab = c.first_before;
        Page(c.page, c.count);
        EXPECT_EQ(pawn->keeper_id, 0x77);
        EXPECT_EQ(pawn->page_count, c.page_count);
        EXPECT_EQ(pawn->page, c.current);
        EXPECT_EQ(pawn->first_tab, c.first);
    }
}

TEST_F(MenuPawnTest, EntriesOfOtherPagesOrOutsideThePageAreIgnored) {
    Page(2, 3);
    Entry(2, 5, 9, 4, 1);
    Entry(1, 6, 9, 4, 1);   // another page
    Entry(2, 97, 9, 4, 1);  // no such place
    EXPECT_EQ(pawn->entries[4].number, 5);
    EXPECT_EQ(pawn->entries[4].amount, 4);
    EXPECT_STREQ(pawn->entries[4].name, "ore");
    EXPECT_EQ(pawn->entries[5].number, 0);
    // An emptied entry is found by its number.
    Apply(*pawn, RecordBuilder::Short(91).U8(2).U8(5));
    EXPECT_EQ(pawn->entries[4].number, 0);
}

TEST_F(MenuPawnTest, CarriedBagItemsGoIn) {
    Page(1, 1);
    Put(0, 0x100, 5, 1);
    Put(1, 0x101, 5, 5);
    Bag().picked_slot = 0;
    Cursor().SetMode(16);
    pawn->OnLButtonDown(0, EntryPoint(3));
    EXPECT_EQ(Sent(), Lines{"pawn + 77# 100#1 3\r\n"});
    EXPECT_EQ(Cursor().mode, 0);

    Bag().picked_slot = 1;
    Cursor().SetMode(16);
    pawn->OnLButtonDown(0, EntryPoint(4));
    MenuInputCount& dialog = *g_game->windows->input_count;
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.Amount(), 5);
    dialog.on_count(2);
    EXPECT_EQ(Sent(), Lines{"pawn + 77# 101#2 4\r\n"});

    // The answer acts on the item the dialog was opened for, as the bag holds it at OK.
    struct Case {
        const char* name;
        int32_t id_at_ok;
        int count_at_ok;
        Lines lines;
    };
    const Case cases[] = {
        {"another item in the slot", 0x102, 5, {}},
        {"the slot emptied", 0, 0, {}},
        {"fewer left", 0x101, 1, {"pawn + 77# 101#1 4\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(1, 0x101, 5, 5);
        Bag().picked_slot = 1;
        Cursor().SetMode(16);
        pawn->OnLButtonDown(0, EntryPoint(4));
        ASSERT_TRUE(dialog.IsShown());
        Put(1, c.id_at_ok, 5, c.count_at_ok);
        dialog.on_count(2);
        EXPECT_EQ(Sent(), c.lines);
        dialog.Show(false);
    }
}

TEST_F(MenuPawnTest, DraggingEntriesBetweenPlacesAndPages) {
    Page(1, 3);
    Entry(1, 2, 9, 1, 1);
    EXPECT_EQ(pawn->OnLButtonDown(0, EntryPoint(2)), 0);
    EXPECT_EQ(Cursor().mode, 23);
    EXPECT_EQ(pawn->selected_slot, 1);
    EXPECT_EQ(pawn->entries[1].held, 1);
    pawn->OnLButtonDown(0, EntryPoint(9));
    EXPECT_EQ(Sent(), Lines{"pawn > 77# 2 9\r\n"});
    // Dropped on itself: no line, the entry shows again.
    pawn->OnLButtonDown(0, EntryPoint(2));
    pawn->OnLButtonDown(0, EntryPoint(2));
    EXPECT_EQ(Sent(), Lines{});
    EXPECT_EQ(pawn->entries[1].held, 0);
    // Onto the tab of page 3.
    pawn->OnLButtonDown(0, EntryPoint(2));
    pawn->OnLButtonDown(0, At(pawn->x + 40 + 45 * 2 + 5, pawn->y + 329));
    EXPECT_EQ(Sent(), Lines{"pawn & 77# 2 3\r\n"});
}

TEST_F(MenuPawnTest, PageTabsAskForTheirPageButNotTheCurrentOne) {
    Page(1, 3);
    pawn->OnLButtonDown(0, At(pawn->x + 40 + 5, pawn->y + 329));
    EXPECT_EQ(Sent(), Lines{});
    pawn->OnLButtonDown(0, At(pawn->x + 40 + 45 + 5, pawn->y + 329));
    EXPECT_EQ(Sent(), Lines{"pawn 77# 2\r\n"});
}

TEST_F(MenuPawnTest, ScrollingTheTabsPastTheCurrentPageAsksForAPage) {
    Page(1, 8);
    for (int i = 0; i < 3; ++i) pawn->TabsRight();
    EXPECT_EQ(pawn->first_tab, 3);
    EXPECT_EQ(pawn->page, 3);
    EXPECT_EQ(Sent(), (Lines{"pawn 77# 2\r\n", "pawn 77# 3\r\n", "pawn 77# 4\r\n"}));
    Page(8, 8);
    EXPECT_EQ(pawn->first_tab, 3);
    pawn->TabsLeft();
    EXPECT_EQ(pawn->page, 6);
    EXPECT_EQ(Sent(), Lines{"pawn 77# 7\r\n"});
}

TEST_F(MenuPawnTest, SavingsGoInAndOutThroughTheQuantityDialog) {
    Page(1, 1);
    g_roleAttr->cash = 500;
    g_roleAttr->deposit = 80;
    pawn->Deposit();
    MenuInputCount& dialog = *g_game->windows->input_count;
    EXPECT_EQ(dialog.Amount(), 500);
    dialog.on_count(300);
    pawn->Withdraw();
    EXPECT_EQ(dialog.Amount(), 1);
    dialog.on_count(80);
    EXPECT_EQ(Sent(), Lines({"savings + 77# 300\r\n", "savings - 77# 80\r\n"}));
    // OK on an emptied box answers 0, which moves no money.
    for (auto ask : {&MenuPawn::Deposit, &MenuPawn::Withdraw}) {
        (pawn->*ask)();
        dialog.amount_edit->SetText("");
        dialog.InputCountConfirm();
        EXPECT_FALSE(dialog.IsShown());
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(MenuPawnTest, TheHoveredEntryIsRinged) {
    tradetest::LoadCellMarks();
    Page(1, 1);
    Entry(1, 3, 9, 1, 1);
    Entry(1, 9, 9, 2, 1);
    const auto origin = [](int n) { return std::pair{13 + 40 * ((n - 1) % 7), 32 + 37 * ((n - 1) / 7)}; };
    struct Case {
        const char* name;
        int hovered;  // the entry the pointer is over, 0 outside the entries
    };
    for (Case c : {Case{"entry 3", 3}, Case{"entry 9", 9}, Case{"an empty place", 5}, Case{"outside", 0}}) {
        SCOPED_TRACE(c.name);
        pawn->SetPos(0, 0);
        pawn->OnMouseMove(0, c.hovered ? EntryPoint(c.hovered) : At(2, 2));
        WCanvas canvas(300, 360);
        canvas.Clear(0);
        pawn->Draw(&canvas);
        for (int n : {3, 5, 9}) {
            SCOPED_TRACE(n);
            const auto [cx, cy] = origin(n);
            // The mark sits on the icon's middle.
            EXPECT_EQ(tradetest::Painted(canvas, cx + 15, cy + 18, tradetest::kHoverRgb), n == c.hovered && n != 5);
        }
    }
}

TEST_F(MenuPawnTest, AnEntrysCountStaysOnItsIcon) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = test_fonts::MakeFont(14);
    g_hudText.label = font.get();
    Page(1, 1);
    // The first entry's 32 x 32 icon is centred on (28, 50).
    constexpr int kIconLeft = 12, kIconRight = 44, kIconTop = 34, kIconBottom = 66;
    for (int amount : {2, 12, 100, 999}) {
        SCOPED_TRACE(amount);
        Entry(1, 1, 9, amount, 1);
        pawn->SetPos(0, 0);
        WCanvas canvas(300, 360);
        canvas.Clear(0);
        pawn->Draw(&canvas);
        int left = 300, right = -1, top = 360, bottom = -1;
        for (int y = 0; y < 360; ++y)
            for (int x = 0; x < 300; ++x)
                if (canvas.PixelAt(x, y) == RgbToPixel(0xFFFFFF)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        EXPECT_GE(right, 0) << "no count drawn";
        EXPECT_GE(left, kIconLeft);
        EXPECT_LT(right, kIconRight);
        EXPECT_GE(top, kIconTop);
        EXPECT_LT(bottom, kIconBottom);
    }
    g_hudText.label = nullptr;
}

TEST_F(MenuPawnTest, HidingEndsTheVisitAndDescriptionsAreAskedOnce) {
    Page(1, 1);
    Entry(1, 1, 9, 1, 1);
    EXPECT_EQ(pawn->OnHover(pawn->x + 20, pawn->y + 40), 1);
    pawn->OnHover(pawn->x + 20, pawn->y + 40);
    EXPECT_EQ(Sent(), Lines{"desc 77# 1\r\n"});
    pawn->SetDescription(1, "iron ore");
    EXPECT_STREQ(pawn->entries[0].desc, "iron ore");
    pawn->Show(false);
    EXPECT_EQ(Sent(), Lines{"pawn close\r\n"});
}

}  // namespace
