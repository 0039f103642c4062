// The give and trade windows' typed quantities, lowered once a frame to what
// the bag still holds, back window first.
#include <gtest/gtest.h>

#include <memory>

#include "ui/EditBox.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuGive.h"
#include "windows/trade/TradeWindowSupport.h"

namespace {

using OfferedCountsTest = tradetest::TradeFixture;

TEST_F(OfferedCountsTest, TradeCellsShareTheStackAndTheGiveWindowTakesTheSameNameTotal) {
    Put(0, 0x100, 5, 5, "arrow");
    Put(1, 0x101, 5, 1, "ring");  // a single item is never limited
    auto& w = *g_game->windows;
    w.exchange = std::make_unique<MenuExchange>(nullptr, 0, 0, 0, 0);
    w.give = std::make_unique<MenuGive>(nullptr, 0, 0, 0, 0);
    MenuExchange& trade = *w.exchange;
    MenuGive& give = *w.give;
    trade.Show(true);
    give.Show(true);  // in front of the trade window
    trade.cells[0].id = 0x100;
    trade.count_boxes[0]->SetText("4");
    trade.cells[1].id = 0x100;
    trade.count_boxes[1]->SetText("3");
    trade.cells[2].id = 0x101;
    trade.count_boxes[2]->SetText("7");
    give.cells[0].item_id = 0x100;
    give.count_boxes[0]->SetText("9");

    g_game->ClampOfferedCounts();
    EXPECT_STREQ(trade.count_boxes[0]->text, "4");
    EXPECT_STREQ(trade.count_boxes[1]->text, "1");  // what the first cell left
    EXPECT_STREQ(trade.count_boxes[2]->text, "7");
    EXPECT_STREQ(give.count_boxes[0]->text, "5");
    // Hidden windows are off the stack and keep what was typed.
    trade.Show(false);
    trade.count_boxes[0]->SetText("9");
    g_game->ClampOfferedCounts();
    EXPECT_STREQ(trade.count_boxes[0]->text, "9");
}

}  // namespace
