// The make window (auxiliary items in three slots, the rate query, the make
// lines) and the decompose window.
#include <gtest/gtest.h>

#include "CraftFixture.h"
#include "engine/WCanvas.h"
#include "scene/GameCursor.h"
#include "support/MousePoint.h"
#include "support/WindowsFixture.h"
#include "ui/MenuButton.h"
#include "windows/character/MenuDecompoundWnd.h"
#include "windows/character/MenuMake.h"

namespace {

using input_test::Point;

class MakeWndTest : public CraftFixture {
protected:
    void SetUp() override {
        CraftFixture::SetUp();
        W().make = std::make_unique<MenuMake>(nullptr, 0, 0, 0, 0);
        MenuMake& m = Make();
        m.rows[0].id = 10;
        m.SetRowName(0, "Silk");
        m.SetRowNeed(0, 2);
        m.SetRowPicture(0, 501);
        m.row_count = 1;
        m.recipe_id = 30;
        m.gender_flag = 1;
        m.Show(true);
        Sent();
    }
    static MenuMake& Make() { return *W().make; }
    // Carries bag slot `slot` on the cursor and drops it on make slot j.
    void Drop(int slot, int j) {
        Bag().picked_slot = slot;
        g_game->cursor->SetMode(16);
        Make().OnLButtonDown(0, Point(Make().x + 30 + 82 * j, Make().y + 300));
    }
    void Draw() {
        WCanvas canvas(320, 420);
        Make().Draw(&canvas);
    }
};

TEST_F(MakeWndTest, DroppedAuxiliaryItemsAskForTheRate) {
    PutItem(4, 0x1f, 900, 1, MenuMake::kAuxKind);
    PutItem(5, 0x2a, 901, 3, MenuMake::kAuxKind);
    PutItem(6, 0x33, 902, 1, 3);
    Drop(4, 1);
    EXPECT_EQ(Make().slots[1].item_id, 0x1f);
    EXPECT_EQ(g_game->cursor->mode, 0);
    Drop(6, 0);  // another kind: refused, the cursor keeps the item
    EXPECT_EQ(Make().slots[0].item_id, 0);
    EXPECT_EQ(g_game->cursor->mode, 16);
    Drop(4, 2);  // a single item moves
    EXPECT_EQ(Make().slots[1].item_id, 0);
    Drop(5, 0);
    Drop(5, 1);  // a stack may fill several slots
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 ? 30 0# 1f# 0#", "pf4 ? 30 0# 0# 1f#", "pf4 ? 30 2a# 0# 1f#",
                                                "pf4 ? 30 2a# 2a# 1f#"}));
    // The bag losing the item empties its slot (the game joins the bag to the window so).
    Bag().hooks.item_removed = [](int32_t id) { Make().OnItemRemoved(id); };
    PutItem(4, 0x1f, 900, 1, MenuMake::kAuxKind);
    Bag().RemoveItem(0x1f);
    EXPECT_EQ(Make().slots[2].item_id, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 ? 30 2a# 2a# 0#"}));
    // A right click on a slot empties it; elsewhere it hides the window.
    Make().OnRButtonDown(0, Point(Make().x + 30, Make().y + 300));
    EXPECT_EQ(Make().slots[0].item_id, 0);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 ? 30 0# 2a# 0#"}));
    Make().OnRButtonDown(0, Point(Make().x + 5, Make().y + 5));
    EXPECT_FALSE(Make().IsShown());
    EXPECT_EQ(Make().row_count, 0);
}

struct MakeCase {
    const char* what;
    int have;
    int max;
    bool make_on;
};

TEST_F(MakeWndTest, RowsLimitTheNumberAndTheLinesCarryIt) {
    const MakeCase cases[] = {
        {"enough for three", 7, 3, true},
        {"exactly one", 2, 1, true},
        {"too few", 1, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Bag().Reset();
        PutItem(0, 5, 501, c.have);
        PutItem(1, 0x1f, 900, 1, MenuMake::kAuxKind);
        Make().count = MenuMake::kStartCount;
        Make().slots[0] = {};
        Drop(1, 0);
        Sent();
        Draw();
        EXPECT_EQ(Make().max, c.max);
        EXPECT_EQ(Make().count, c.max);
        EXPECT_EQ(Make().make_button->state != StateButton::kDisabled, c.make_on);
        Make().make_all_button->on_click();
        EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 30 " + std::to_string(c.max) + " 1 1f# 0# 0#"}));
    }
}

TEST_F(MakeWndTest, WithoutRowsThereIsNoLimit) {
    Make().Reset();
    Make().count = MenuMake::kStartCount;
    Draw();
    EXPECT_EQ(Make().max, MenuMake::kNoLimit);
    EXPECT_EQ(Make().count, MenuMake::kStartCount);
}

TEST_F(MakeWndTest, RateAndDescriptionRecords) {
    auto feed = [](const RecordBuilder& b) {
        auto buf = b.Buffer();
        Make().OnProductMessage(RecordView::Of(buf.data(), buf.size()));
    };
    feed(RecordBuilder::Short(96).U8(9).U16(1).U16(2).U8(45).U8(7));
    EXPECT_EQ(Make().rate, 45);
    EXPECT_EQ(Make().rate_b, 7);
    feed(RecordBuilder::Short(96).U8(11).U16(10).Raw("soft silk"));
    feed(RecordBuilder::Short(96).U8(11).U16(99).Raw("nobody's"));
    EXPECT_STREQ(Make().rows[0].desc, "soft silk");
    feed(RecordBuilder::Short(96).U8(9));  // cut short: zeros
    EXPECT_EQ(Make().rate, 0);
}

TEST_F(MakeWndTest, ShowingAsksForTheRateOfEmptySlots) {
    Make().Show(false);
    Make().recipe_id = 44;
    Make().Show(true);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 ? 44 0# 0# 0#"}));
}

class DecompoundWndTest : public CraftFixture {
protected:
    void SetUp() override {
        CraftFixture::SetUp();
        W().decompound = std::make_unique<MenuDecompoundWnd>(nullptr, 0, 0, 0, 0);
        auto buf = RecordBuilder::Short(96).U8(10).I32(0xabc).Buffer();
        D().SetTargetId(RecordView::Of(buf.data(), buf.size()));
        D().Show(true);
    }
    static MenuDecompoundWnd& D() { return *W().decompound; }
    void Drop(int slot) {
        Bag().picked_slot = slot;
        g_game->cursor->SetMode(16);
        D().OnLButtonDown(0, Point(D().x + 3, D().y + 60));
    }
};

TEST_F(DecompoundWndTest, ADroppedItemIsSentOnce) {
    EXPECT_EQ(D().target_id, 0xabc);
    EXPECT_EQ(D().decompose_button->state, StateButton::kDisabled);
    PutItem(7, 0x1f, 900, 1);
    Drop(7);
    EXPECT_EQ(D().item_id, 0x1f);
    EXPECT_EQ(D().item_placed, 1);
    EXPECT_EQ(g_game->cursor->mode, 0);
    D().decompose_button->Press(0, 0);
    D().decompose_button->Press(0, 0);  // disabled now: nothing
    EXPECT_EQ(Sent(), (std::vector<std::string>{"pf4 abc# 6502 1f#"}));
    EXPECT_EQ(D().item_placed, 0);
    EXPECT_EQ(D().bag_slot, -1);
}

TEST_F(DecompoundWndTest, DropsThatTakeNoItemLeaveTheButtonsOff) {
    struct Case {
        const char* what;
        int slot;
    };
    PutItem(98, 0x40, 900, 1);  // a worn item
    const Case cases[] = {{"a worn item", 98}, {"an empty bag slot", 3}, {"no slot", -1}, {"past the bag", 500}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Drop(c.slot);
        EXPECT_EQ(D().item_placed, 0);
        EXPECT_EQ(D().decompose_button->state, StateButton::kDisabled);
        EXPECT_EQ(g_game->cursor->mode, 0);
    }
    D().decompose_button->Press(0, 0);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(DecompoundWndTest, CancelAndRightClick) {
    PutItem(7, 0x1f, 900, 1);
    Drop(7);
    D().cancel_button->Press(0, 0);
    EXPECT_EQ(D().item_placed, 0);
    EXPECT_EQ(D().decompose_button->state, StateButton::kDisabled);
    Drop(7);
    D().OnRButtonDown(0, Point(D().x + 100, D().y + 100));
    EXPECT_FALSE(D().IsShown());
    EXPECT_EQ(D().item_placed, 0);
    EXPECT_EQ(D().item_id, 0x1f);  // kept across hiding
}

}  // namespace
