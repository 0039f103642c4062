// The give window: receivers, carried items dropped on cells (with the
// quantity dialog for stacks), the give lines of both modes and closing (the
// hover mark under the game screen's input: tests/control/MenuGiveTest.cpp).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "support/TestFonts.h"
#include "ui/EditBox.h"
#include "ui/MenuInputCount.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/MenuGiveFixture.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/TradeWindowSupport.h"

namespace {

using tradetest::Lines;
using wintest::At;
using wintest::Sent;

class MenuGiveTest : public MenuGiveFixtureOn<WindowsFixture> {};

TEST_F(MenuGiveTest, TwoItemsAndMoneyForAPlayer) {
    OpenFor(true);
    EXPECT_EQ(give->receiver_id, 4242);
    Put(0, 0x100, 5, 1);
    Put(1, 0x200, 5, 12);
    Drop(0, 0);
    Drop(1, 4);
    MenuInputCount& dialog = *g_game->windows->input_count;
    EXPECT_TRUE(dialog.IsShown());
    EXPECT_EQ(dialog.Amount(), 1);
    dialog.on_count(5);
    EXPECT_STREQ(give->count_boxes[4]->text, "5");
    give->money_box->SetText("70");
    give->Send();
    EXPECT_EQ(Sent(), Lines{"give 4242 100#1 0#0 0#0 0#0 200#5 0#0 $70\r\n"});
    EXPECT_FALSE(give->IsShown());
    EXPECT_FALSE(g_game->windows->item_wnd->IsShown());
}

TEST_F(MenuGiveTest, TheSameItemTwiceOrNothingCarriedChangesNothing) {
    OpenFor(true);
    Put(0, 0x100, 5, 1);
    Drop(0, 0);
    Drop(0, 1);
    EXPECT_EQ(give->cells[1].filled, 0);
    Cursor().SetMode(0);
    give->OnLButtonDown(0, At(give->x + 19 + 33 + 3, give->y + 60));
    EXPECT_EQ(give->cells[1].filled, 0);
    // A carry whose slot emptied meanwhile gives nothing.
    Drop(5, 2);
    EXPECT_EQ(give->cells[2].filled, 0);
}

TEST_F(MenuGiveTest, ANonPlayerTakesOneItemInTheFirstCell) {
    OpenFor(false);
    EXPECT_EQ(give->player_mode, 0);
    EXPECT_EQ(give->receiver_id, 0x30);
    Put(0, 0x100, 5, 1);
    Drop(0, 4);
    EXPECT_EQ(give->cells[0].item_id, 0x100);
    EXPECT_EQ(give->cells[4].filled, 0);
    give->Send();
    EXPECT_EQ(Sent(), Lines{"give 30# 100#1 0#0 0#0 0#0 0#0 0#0 $0\r\n"});
    EXPECT_EQ(give->cells[0].item_id, 0);
}

TEST_F(MenuGiveTest, RightClicksEmptyCellsAndCloseOnlyOutsideTheInnerBlock) {
    OpenFor(true);
    Put(0, 0x100, 5, 1);
    Drop(0, 0);
    give->OnRButtonDown(0, At(give->x + 22, give->y + 60));
    EXPECT_EQ(give->cells[0].filled, 0);
    give->OnRButtonDown(0, At(give->x + 120, give->y + 140));
    EXPECT_TRUE(give->IsShown());
    give->OnRButtonDown(0, At(give->x + 5, give->y + 5));
    EXPECT_FALSE(give->IsShown());
    EXPECT_EQ(Sent(), Lines{});
}

TEST_F(MenuGiveTest, CellsANonPlayerCannotTakeAreMarkedAndTheHoveredItemRinged) {
    tradetest::LoadCellMarks();
    struct Case {
        const char* name;
        bool player;
        int filled;                           // the cell an item is dropped on, -1 none
        int hovered;                          // the window's hovered cell (1-based, 0 none)
        uint32_t expected[MenuGive::kCells];  // the blocked mark at each cell's corner or the hover
                                              // mark on its icon's middle (0 neither)
    };
    constexpr uint32_t B = tradetest::kBlockedRgb, H = tradetest::kHoverRgb;
    const Case cases[] = {
        {"a player takes every cell", true, -1, 0, {0, 0, 0, 0, 0, 0}},
        {"a non-player's cells 1..5 are marked", false, -1, 0, {0, B, B, B, B, B}},
        {"the hovered item is ringed", true, 2, 3, {0, 0, H, 0, 0, 0}},
        {"an item not hovered is not", true, 2, 1, {0, 0, 0, 0, 0, 0}},
        {"a non-player's item in cell 0", false, 0, 1, {H, B, B, B, B, B}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenFor(c.player);
        give->SetPos(0, 0);
        if (c.filled >= 0) {
            Put(0, 0x100, 5, 1);
            Drop(0, c.filled);
        }
        give->hovered_cell = c.hovered;
        WCanvas canvas(240, 200);
        canvas.Clear(0);
        give->Draw(&canvas);
        for (int cell = 0; cell < MenuGive::kCells; ++cell) {
            SCOPED_TRACE(cell);
            const int cx = 15 + 36 * (cell % 3), cy = 51 + 38 * (cell / 3);
            const uint32_t want = c.expected[cell];
            EXPECT_EQ(tradetest::Painted(canvas, cx, cy, B), want == B);
            EXPECT_EQ(tradetest::Painted(canvas, cx + 20, cy + 20, H), want == H);
        }
    }
}

// The receiver's name is drawn under the window's caption, not over it.
TEST_F(MenuGiveTest, TheReceiversNameStandsUnderTheCaption) {
    constexpr int kCaptionBottom = 28;  // the demo window's caption plate ends above this row
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const auto font = test_fonts::MakeFont(13);
    g_hudText.wrapped = font.get();
    OpenFor(true);
    give->SetPos(0, 0);
    give->w = 230;  // the demo picture's width (none is loaded here)
    WCanvas canvas(240, 200);
    const uint16_t white = RgbToPixel(0xFFFFFF);  // the name is black
    canvas.Clear(white);
    give->Draw(&canvas);
    int above = 0, under = 0;
    for (int y = 0; y < 51; ++y)
        for (int x = 0; x < 240; ++x) {
            if (canvas.PixelAt(x, y) == white) continue;
            ++(y < kCaptionBottom ? above : under);
        }
    EXPECT_EQ(above, 0) << "ink in the caption's band";
    EXPECT_GT(under, 20) << "no name drawn";
    g_hudText.wrapped = nullptr;
}

TEST_F(MenuGiveTest, TheMoneyBoxNeverHoldsMoreThanTheMoney) {
    struct Case {
        int32_t cash;
        const char* typed;
        const char* box;
        const char* line;
    };
    const Case cases[] = {
        {1000, "5000", "1000", "$1000"},
        {1000, "70", "70", "$70"},
        {0, "5000", "0", "$0"},  // no money: the box holds nothing, not any sum
        {1000, "4294967299", "1000", "$1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        g_roleAttr->cash = c.cash;
        OpenFor(true);
        give->money_box->SetText(c.typed);
        EXPECT_STREQ(give->money_box->text, c.box);
        give->Send();
        EXPECT_EQ(Sent(), Lines{std::string("give 4242 0#0 0#0 0#0 0#0 0#0 0#0 ") + c.line + "\r\n"});
    }
    // Money spent while the window is open: the line never offers more than is left.
    g_roleAttr->cash = 1000;
    OpenFor(true);
    give->money_box->SetText("800");
    g_roleAttr->cash = 300;
    give->Send();
    EXPECT_EQ(Sent(), Lines{"give 4242 0#0 0#0 0#0 0#0 0#0 0#0 $300\r\n"});
}

}  // namespace

namespace {

// Every point of the window maps to a cell of the six or to none, the cell drawn
// there (36 x 38 from (15, 51)): a press on the right part of the third
// column's icon is that cell, never the money box nor a seventh cell.
TEST(MenuGiveCells, EveryPointMapsToTheCellDrawnThereOrNone) {
    struct Case {
        int rx, ry, cell;
    } cases[] = {
        {15, 60, 0},  {50, 60, 0},   {51, 60, 1},  {86, 60, 1},   {87, 60, 2},   {120, 60, 2},
        {122, 60, 2}, {123, 60, -1}, {19, 100, 3}, {116, 100, 5}, {122, 126, 5}, {116, 127, -1},
        {14, 60, -1}, {60, 50, -1},  {60, 88, 1},  {60, 89, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.rx << "," << c.ry);
        EXPECT_EQ(MenuGive::CellAt(c.rx, c.ry), c.cell);
    }
    for (int ry = -10; ry < 200; ++ry)
        for (int rx = -10; rx < 200; ++rx) {
            const int cell = MenuGive::CellAt(rx, ry);
            ASSERT_TRUE(cell >= -1 && cell < MenuGive::kCells) << rx << "," << ry << " -> " << cell;
        }
}

}  // namespace
