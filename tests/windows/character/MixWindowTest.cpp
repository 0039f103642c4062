// The three mixing windows: items dropped from the bag, the rates and the
// "mix2", "mix3" and "mix5" lines.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "support/WindowsFixture.h"  // the game objects (also picks the test program's libraries)
#include "ui/MenuButton.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuJSCompound.h"
#include "windows/character/MenuSparCompound.h"
#include "windows/character/WindowTestSupport.h"

namespace {

using wintest::At;
using wintest::Sent;

class MixWindowTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        ItemBag& bag = *g_game->item_bag;
        for (int slot : {0, 1, 2, 3, 4, 5}) {
            bag.id[slot] = 0x100 + slot;
            bag.icon[slot] = slot < 5 ? 7 : 8;  // slot 5 holds another kind
            bag.count[slot] = 1;
        }
        bag.id[97] = 0x900;  // a worn item
    }
    // The cursor carries bag position `slot`, dropped at the window point.
    static int Drop(MixWindow& w, int slot, int rx, int ry) {
        g_game->cursor->SetMode(MixWindow::kCarryMode);
        g_game->item_bag->picked_slot = slot;
        return w.OnLButtonDown(0, At(w.x + rx, w.y + ry));
    }
};

TEST_F(MixWindowTest, ProficiencyAsksTheRateOnEveryPressWithBothSlotsFilled) {
    MenuEquipProficiency w(nullptr, 0, 0, 0, 0);
    w.Show(true);
    Drop(w, 1, 20, 50);
    EXPECT_EQ(w.slots[0].item_id, 0x101);
    EXPECT_EQ(g_game->cursor->mode, 0);
    EXPECT_TRUE(Sent().empty());
    Drop(w, 2, 80, 77);  // the row's lower edge counts
    EXPECT_EQ(Sent(), std::vector<std::string>{"mix3 ? XX# 101# 102#\r\n"});
    w.OnLButtonDown(0, At(w.x + 5, w.y + 90));  // a press anywhere off the buttons asks again
    EXPECT_EQ(Sent(), std::vector<std::string>{"mix3 ? XX# 101# 102#\r\n"});
    w.rate = 55;  // the answer
    w.OnMix();
    EXPECT_EQ(Sent(), std::vector<std::string>{"mix3 XX# 101# 102#\r\n"});
    EXPECT_EQ(w.slots[0].item_id, 0);
    EXPECT_EQ(w.rate, 55);
    w.OnLButtonDown(0, At(w.x + 5, w.y + 90));
    EXPECT_EQ(w.rate, 0);
    w.rate = 40;
    w.Show(false);
    EXPECT_EQ(w.rate, 40);  // the proficiency window keeps its rate
}

TEST_F(MixWindowTest, TwoSlotRateAndLine) {
    MenuSparCompound w(nullptr, 0, 0, 0, 0);
    w.Show(true);
    Drop(w, 3, 14, 45);
    EXPECT_EQ(w.rate, 0);
    w.OnMix();  // one slot empty: nothing
    EXPECT_TRUE(Sent().empty());
    Drop(w, 4, 102, 60);
    EXPECT_EQ(w.rate, 100);
    EXPECT_TRUE(Sent().empty());
    w.OnMix();
    EXPECT_EQ(Sent(), std::vector<std::string>{"mix2 XX# 103# 104#\r\n"});
    EXPECT_EQ(w.FilledCount(), 0);
}

TEST_F(MixWindowTest, PairWindowsIgnoreDropsOutsideTheRowAndWornItems) {
    struct Case {
        int slot, rx, ry;
        int32_t id0, id1;
        int bagSlot0;
    };
    const Case cases[] = {
        {1, 20, 44, 0, 0, 0},    // above the row
        {1, 20, 78, 0, 0, 0},    // below it
        {1, 50, 60, 0, 0, 0},    // between the slots
        {97, 20, 60, 0, 0, 97},  // a worn item: position kept, no id
        {-5, 20, 60, 0, 0, -5},  // a stray position
        {200, 80, 60, 0, 0, 0},  // beyond every slot: second slot, no id
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.slot);
        MenuSparCompound w(nullptr, 0, 0, 0, 0);
        Drop(w, c.slot, c.rx, c.ry);
        EXPECT_EQ(w.slots[0].item_id, c.id0);
        EXPECT_EQ(w.slots[1].item_id, c.id1);
        EXPECT_EQ(w.slots[0].bag_slot, c.bagSlot0);
        EXPECT_EQ(w.rate, 0);
    }
}

TEST_F(MixWindowTest, FiveSlotRatesRefusalsAndLine) {
    MenuJSCompound w(nullptr, 0, 0, 0, 0);
    w.Show(true);
    EXPECT_EQ(w.mix_button->state, 0);
    Drop(w, 0, 40, 40);
    EXPECT_EQ(w.rate, 0);  // one item: unchanged
    EXPECT_EQ(w.mix_button->state, 0);
    EXPECT_EQ(Drop(w, 0, 160, 40), 0);  // the first item's position again
    EXPECT_EQ(w.slots[1].item_id, 0);
    EXPECT_EQ(g_game->cursor->mode, MixWindow::kCarryMode);
    EXPECT_EQ(Drop(w, 5, 160, 40), 0);  // another kind
    Drop(w, 1, 160, 40);
    EXPECT_EQ(w.rate, 20);
    EXPECT_EQ(w.mix_button->state, 1);
    Drop(w, 1, 100, 90);  // a second copy from the same non-first position is taken
    EXPECT_EQ(w.rate, 30);
    Drop(w, 3, 36, 164);  // the box's lower edge
    EXPECT_EQ(w.rate, 50);
    Drop(w, 4, 198, 134);
    EXPECT_EQ(w.rate, 90);
    w.OnMix();
    EXPECT_EQ(Sent(), std::vector<std::string>{"mix5 100# 101# 101# 103# 104#\r\n"});
    EXPECT_EQ(w.rate, 0);
    EXPECT_EQ(w.mix_button->state, 0);
    EXPECT_EQ(w.FilledCount(), 0);
    w.OnMix();  // empty slots are sent as 0
    EXPECT_EQ(Sent(), std::vector<std::string>{"mix5 0# 0# 0# 0# 0#\r\n"});
}

TEST_F(MixWindowTest, RightClickHidesAndOpenPlacesTheWindow) {
    MenuJSCompound five(nullptr, 0, 0, 0, 0);
    five.Show(true);
    EXPECT_EQ(five.OnRButtonDown(0, At(five.x + 1, five.y + 1)), 1);
    EXPECT_FALSE(five.IsShown());
    EXPECT_EQ(five.x, (800 - five.w) / 2);
    MenuSparCompound two(nullptr, 0, 0, 0, 0);
    EXPECT_EQ(two.x, (800 - two.w) / 2);
    EXPECT_EQ(two.OnKeyDown(13, 0), 1);
}

}  // namespace
