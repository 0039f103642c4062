// What the trade window tests share: the game with its objects and a fake
// clock, bag items put into slots, and window points.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "scene/GameCursor.h"
#include "scene/GameWindows.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "windows/character/WindowTestSupport.h"

namespace tradetest {

using Lines = std::vector<std::string>;

class TradeFixture : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        InstallFakeClock(100000);
    }
    void TearDown() override {
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    static ItemBag& Bag() { return *g_game->item_bag; }
    static GameCursor& Cursor() { return *g_game->cursor; }
    // An item in bag slot `slot` (0..95; 96..105 worn).
    static void Put(int slot, int32_t id, int kind, int count = 1, const char* name = "item", int icon = 1) {
        ItemBag::ItemRecord r;
        r.icon = int16_t(icon);
        r.count = int16_t(count);
        r.kind = int8_t(kind);
        r.name = name;
        Bag().SetSlot(id, slot < ItemBag::kBagSlots ? slot + 1 : slot + 5, r);
    }
};

}  // namespace tradetest
