// The shortcut bar: keys to slots, drops from the skill window, the bag and the
// key strip, swaps, use by key and click, hover descriptions, and its drawing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "PictureWriter.h"
#include "SheetPets.h"
#include "SkillFixture.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "scene/HeldItem.h"
#include "scene/PictureCaches.h"
#include "support/PictureFixtures.h"
#include "ui/DescPopup.h"
#include "ui/NoticeBanner.h"
#include "windows/character/MenuPerson.h"

namespace {

using Lines = std::vector<std::string>;

class ShortcutBarTest : public SkillFixture {};

TEST_F(ShortcutBarTest, KeysToSlotsByTheShownParts) {
    struct Case {
        const char* name;
        bool right, bottom;
        int vk, slot;
    };
    const Case cases[] = {
        {"both off: '1' nothing", false, false, '1', -1},
        {"both off: Z", false, false, 'Z', 8},
        {"both off: x", false, false, 'x', 9},
        {"both off: Q nothing", false, false, 'Q', -1},
        {"bottom: '1'", false, true, '1', 19},
        {"bottom: '9'", false, true, '9', 11},
        {"bottom: '0'", false, true, '0', 10},
        {"bottom: numpad 0", false, true, 96, 10},
        {"bottom: numpad 1", false, true, 97, 19},
        {"right only: numpad 1 is 'a'", true, false, 97, 4},
        {"right only: numpad 4 is 'd'", true, false, 100, 6},
        {"right only: numpad 5 is 'e'", true, false, 101, 2},
        {"right only: numpad 6 is 'f'", true, false, 102, 7},
        {"right: W", true, true, 'W', 1},
        {"right: r", true, true, 'r', 3},
        {"other key", true, true, 'K', -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Bar().right_column_on = c.right;
        Bar().bottom_row_on = c.bottom;
        EXPECT_EQ(Bar().SlotForKey(c.vk), c.slot);
    }
    g_game->chat_typing = 1;
    EXPECT_EQ(Bar().SlotForKey('Z'), -1);
}

TEST_F(ShortcutBarTest, VisibleRangeAndPlaces) {
    const int ranges[4][2] = {{8, 10}, {8, 20}, {0, 10}, {0, 20}};
    for (int r = 0; r < 4; ++r) {
        Bar().right_column_on = r >= 2;
        Bar().bottom_row_on = r % 2;
        int first = -1, end = -1;
        Bar().GetVisibleRange(&first, &end);
        EXPECT_EQ(first, ranges[r][0]);
        EXPECT_EQ(end, ranges[r][1]);
    }
    EXPECT_EQ(Bar().y[8] - Bar().y[7], 46);
    EXPECT_EQ(Bar().x[10], 727);
    EXPECT_EQ(Bar().x[19], 403);
    // A press on a hidden slot is not the bar's.
    Bar().right_column_on = 0;
    EXPECT_EQ(Bar().OnLButtonDown(0, SlotPoint(0)), 0);
    EXPECT_EQ(Bar().OnLButtonDown(0, SlotPoint(9)), 1);
}

TEST_F(ShortcutBarTest, SkillDroppedFromTheSkillWindow) {
    PutSkill(3, 2, 1234);
    Skills().page_kind = 1;
    Cursor().SetMode(17);
    Cursor().drag_id = 1234;                             // the skill's id
    EXPECT_EQ(Bar().OnLButtonDown(0, SlotPoint(8)), 1);  // a pet slot takes no skill
    EXPECT_EQ(Bar().kind[8], ShortcutBar::kEmpty);
    EXPECT_EQ(Cursor().mode, 17);
    EXPECT_EQ(Bar().OnLButtonDown(0, SlotPoint(2)), 1);
    EXPECT_EQ(Sent(), Lines{"key 43 1234\r\n"});
    EXPECT_EQ(Bar().kind[2], ShortcutBar::kSkill);
    EXPECT_EQ(Bar().row[2], 3);
    EXPECT_EQ(Bar().column[2], 2);
    EXPECT_EQ(Cursor().mode, 0);
    // An id the table does not hold (gone during the drag), or an unknown
    // page, binds nothing.
    for (int v : {-1, 0, 302, 1235}) {
        Cursor().SetMode(17);
        Cursor().drag_id = v;
        Bar().OnLButtonDown(0, SlotPoint(3));
    }
    Skills().page_kind = 3;
    Cursor().drag_id = 1234;
    Bar().OnLButtonDown(0, SlotPoint(3));
    EXPECT_EQ(Bar().kind[3], ShortcutBar::kEmpty);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShortcutBarTest, BagItemDroppedLeavesOnlyTheNewSlotBound) {
    PutItem(6, 0x60, "herb", 4);
    PutItem(7, 0x61, "herb", 2);
    Bar().BindItemByName(1, "herb");
    ASSERT_EQ(Bar().kind[1], ShortcutBar::kItem);
    CarryItem(Cursor(), *g_game->item_bag, 7);
    Bar().OnLButtonDown(0, SlotPoint(12));
    EXPECT_EQ(Sent(), Lines{"key 53 herb\r\n"});
    EXPECT_EQ(Bar().kind[1], ShortcutBar::kEmpty);
    EXPECT_EQ(Bar().kind[12], ShortcutBar::kItem);
    EXPECT_EQ(Bar().bag_slot[12], 7);
    EXPECT_EQ(Bar().count[12], 6);
    // Pet slots take pet items only.
    CarryItem(Cursor(), *g_game->item_bag, 7);
    Bar().OnLButtonDown(0, SlotPoint(8));
    EXPECT_EQ(Cursor().mode, 0);
    EXPECT_EQ(g_game->notice_banner->text, "This place only can be put Pet Item");
    EXPECT_EQ(Bar().kind[8], ShortcutBar::kEmpty);
    PutItem(20, 0x62, "pet food", 1, 26);
    CarryItem(Cursor(), *g_game->item_bag, 20);
    Bar().OnLButtonDown(0, SlotPoint(8));
    EXPECT_EQ(Bar().kind[8], ShortcutBar::kItem);
    // An unreadable or foreign slot number, a slot that no longer holds the
    // item, and a worn item are consumed and bind nothing.
    PutItem(98, 0x63, "helm", 1);  // worn
    for (const char* text : {"garbage", "1 2 -1", "1 2 96", "1 2 5000", "5 96 7", "5 99 98 helm"}) {
        SCOPED_TRACE(text);
        Cursor().SetMode(16, text);
        EXPECT_EQ(Bar().OnLButtonDown(0, SlotPoint(15)), 1);
        EXPECT_EQ(Bar().kind[15], ShortcutBar::kEmpty);
    }
    Sent();
}

TEST_F(ShortcutBarTest, SwapsReportOnlyFilledSlots) {
    PutSkill(0, 0, 1234);
    Bar().BindById(2, 1234);
    Bar().SwapSlots(2, 5);
    EXPECT_EQ(Sent(), Lines{"key 46 1234\r\n"});
    EXPECT_EQ(Bar().kind[5], ShortcutBar::kSkill);
    // Shift picks a slot up; a drop on a pet slot is refused.
    g_keyMods->shift = 1;
    Bar().OnLButtonDown(0, SlotPoint(5));
    EXPECT_EQ(Cursor().mode, 34);
    EXPECT_EQ(Cursor().drag_id, 5);
    g_keyMods->shift = 0;
    Bar().OnLButtonDown(0, SlotPoint(9));
    EXPECT_EQ(g_game->notice_banner->text, "Can not to be exchange");
    EXPECT_EQ(Cursor().mode, 0);
    EXPECT_EQ(Bar().kind[5], ShortcutBar::kSkill);
    Cursor().SetMode(34);
    Cursor().drag_id = 5;
    Bar().OnLButtonDown(0, SlotPoint(0));
    EXPECT_EQ(Sent(), Lines{"key 41 1234\r\n"});
    EXPECT_EQ(Bar().kind[0], ShortcutBar::kSkill);
    EXPECT_EQ(Bar().kind[5], ShortcutBar::kEmpty);
}

TEST_F(ShortcutBarTest, CountZeroEmptiesAndTellsTheServer) {
    PutItem(6, 0x60, "herb", 4);
    Bar().BindItemByName(14, "herb");
    Bar().UpdateItemCount("herb", 9);
    EXPECT_EQ(Bar().count[14], 9);
    EXPECT_TRUE(Sent().empty());
    Bar().UpdateItemCount("herb", 0);
    EXPECT_EQ(Sent(), Lines{"key 55 0\r\n"});
    EXPECT_EQ(Bar().kind[14], ShortcutBar::kEmpty);
    // Bag swaps follow.
    Bar().BindItemByName(14, "herb");
    Bar().SwapBagSlots(6, 30);
    EXPECT_EQ(Bar().bag_slot[14], 30);
}

TEST_F(ShortcutBarTest, ActivateUsesSkillsAndItems) {
    MenuSkill::SkillEntry& e = PutSkill(1, 4, 1234, 1);
    Bar().BindById(3, 1234);
    g_game->slot_used = 1;
    g_game->slot_in_use = 7;
    Bar().Activate(3);
    EXPECT_EQ(Sent(), Lines{"pf 1234\r\n"});
    EXPECT_EQ(g_game->slot_used, 0);
    EXPECT_EQ(g_game->slot_in_use, -1);
    EXPECT_EQ(g_game->shortcut_skill.id, 1234);
    EXPECT_EQ(g_game->shortcut_skill.kind, 1);
    e.cd_total = 5000;
    Bar().Activate(3);
    EXPECT_TRUE(Sent().empty());
    PutItem(10, 0x70, "potion", 3);
    Bar().BindItemByName(11, "potion");
    Bar().Activate(11);
    EXPECT_EQ(Sent(), Lines{"use 70#\r\n"});
    Bar().bottom_row_on = 0;
    Bar().Activate(11);
    Bar().Activate(-1);
    Bar().Activate(20);
    EXPECT_TRUE(Sent().empty());
    // A right click uses; in a busy mode it is only consumed.
    Bar().bottom_row_on = 1;
    EXPECT_EQ(Bar().OnRButtonDown(0, SlotPoint(11)), 1);
    EXPECT_EQ(Sent(), Lines{"use 70#\r\n"});
    Cursor().SetMode(14);
    EXPECT_EQ(Bar().OnRButtonDown(0, SlotPoint(11)), 1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ShortcutBarTest, CloseCombatKeyWalksAtMostEveryHalfSecondThenAttacks) {
    PutSkill(0, 0, 2110, 3);
    Bar().BindById(0, 2110);
    Person* t = AddPerson(3, 0x2a, 23, 20);
    Select(t);
    Target(t);
    Bar().Activate(0);
    EXPECT_EQ(Sent(), Lines{"pf 2110 2a#\r\n"});
    EXPECT_EQ(walks.size(), 1u);
    g_fakeNow += 100;
    Bar().Activate(0);
    EXPECT_EQ(walks.size(), 1u);
    g_fakeNow += 500;
    g_hero->end_x = 20;  // still three cells away
    Bar().Activate(0);
    EXPECT_EQ(walks.size(), 2u);
    Sent();
    t->end_x = 21;
    Bar().Activate(0);
    EXPECT_EQ(Sent(), (Lines{"pf 2110 2a#\r\n", "kill 2a#\r\n"}));
    // A click uses the skill without the follow-up.
    Bar().OnLButtonDown(0, SlotPoint(0));
    EXPECT_EQ(Sent(), Lines{"pf 2110 2a#\r\n"});
}

TEST_F(ShortcutBarTest, KeyStripDropsBothWays) {
    PutSkill(2, 5, 1234);
    Bar().BindById(4, 1234);
    Bar().MoveToKeySlot(4, 9);
    EXPECT_EQ(Sent(), (Lines{"key 10 1234\r\n", "key 45 0\r\n"}));
    const MenuSkill::KeySlot& k = Skills().key_slots[9];
    EXPECT_EQ(k.id, 1234);
    EXPECT_EQ(k.pos, 206);
    EXPECT_EQ(Bar().kind[4], ShortcutBar::kEmpty);
    // Dragged back from the strip: the cursor carries key number 10.
    Cursor().SetMode(20, "10");
    Bar().OnLButtonDown(0, SlotPoint(6));
    EXPECT_EQ(Sent(), (Lines{"key 47 1234\r\n", "key 10 0\r\n"}));
    EXPECT_EQ(Bar().row[6], 2);
    EXPECT_EQ(Bar().column[6], 5);
    EXPECT_TRUE(Skills().key_slots[9].Empty());
    EXPECT_EQ(Cursor().mode, 0);
    // Key numbers outside 1..40 take nothing.
    for (const char* text : {"0", "41", "x", "-3"}) {
        SCOPED_TRACE(text);
        Cursor().SetMode(19, text);
        Bar().OnLButtonDown(0, SlotPoint(7));
        EXPECT_EQ(Bar().kind[7], ShortcutBar::kEmpty);
    }
    Bar().MoveToKeySlot(6, 40);
    Bar().MoveToKeySlot(20, 3);
    EXPECT_TRUE(Sent().empty());
    // An item moves with its name; the page's slots with the same icon go.
    PutItem(3, 0x30, "herb", 2, 1, 44);
    Bar().BindItemByName(13, "herb");
    Skills().key_slots[2].item_icon = 44;
    std::strcpy(Skills().key_slots[2].item_name, "herb");
    Bar().MoveToKeySlot(13, 0);
    EXPECT_EQ(Sent(), (Lines{"key 3 0\r\n", "key 1 herb\r\n", "key 54 0\r\n"}));
    EXPECT_STREQ(Skills().key_slots[0].item_name, "herb");
    EXPECT_EQ(Skills().key_slots[0].pos, 3);
    EXPECT_TRUE(Skills().key_slots[2].Empty());
}

TEST_F(ShortcutBarTest, SkillWindowBindingsTellTheServer) {
    PutItem(3, 0x30, "herb", 2);
    Bar().BindItemByName(6, "herb");
    Bar().AssignSlot(6, ShortcutBar::kSkill, 1234, 1, 2, 3);
    EXPECT_EQ(Sent(), Lines{"key 47 1234\r\n"});
    EXPECT_EQ(Bar().table[6], 1);
    EXPECT_STREQ(Bar().name[6], "");  // no item name left to report later
    Bar().UnbindSlot(6);
    EXPECT_EQ(Sent(), Lines{"key 47 0\r\n"});
    EXPECT_EQ(Bar().kind[6], ShortcutBar::kEmpty);
    Bar().ClearSlot(19);
    EXPECT_EQ(Sent(), Lines{"key 60 0\r\n"});
}

TEST_F(ShortcutBarTest, PetItemLineByTheSummonedAndTheChosenPet) {
    struct Case {
        const char* name;
        std::optional<int32_t> companion, selected;
        Lines expect;
    };
    const Case cases[] = {
        {"both", 0x51, 0x52, {"use 9# pet 51#\r\n"}},
        {"summoned only", 0x51, std::nullopt, {"use 9# pet 0#\r\n"}},
        {"selected only", std::nullopt, 0x52, {"use 9# pet 52#\r\n"}},
        {"neither", std::nullopt, std::nullopt, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ShortcutBar::SendPetItemLine(9, c.companion, c.selected);
        EXPECT_EQ(Sent(), c.expect);
    }
}

// The pet item goes to the sheet's pet that is out, else to the one chosen on
// its pet page; indexes past the sheet's own pets count as none.
TEST_F(ShortcutBarTest, PetItemsGoToTheCharacterSheetsPets) {
    struct Case {
        const char* name;
        int active, selected;
        Lines expect;
    };
    const Case cases[] = {
        {"out and chosen", 0, 1, {"use 30# pet 51#\r\n"}}, {"out only", 1, -1, {"use 30# pet 0#\r\n"}},
        {"chosen only", -1, 1, {"use 30# pet 52#\r\n"}},   {"neither", -1, -1, {}},
        {"indexes past the own pets", 2, 5, {}},
    };
    PutItem(3, 0x30, "herb", 2);
    MenuPerson* sheet = &MakeSheetWithPets(2, {0x51, 0x52, 0x53});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sheet->active_pet = c.active;
        sheet->selected_pet = c.selected;
        Bar().UsePetItem("herb");
        EXPECT_EQ(Sent(), c.expect);
    }
}

TEST_F(ShortcutBarTest, ItemNamesNeverCarryASecondLine) {
    PutItem(3, 0x30, "herb\r\nkill 1#", 2);
    Bar().BindItemByName(2, "herb\r\nkill 1#");
    Bar().SwapSlots(2, 3);
    EXPECT_EQ(Sent(), Lines{"key 44 herb\r\n"});
}

TEST_F(ShortcutBarTest, HoverAsksForDescriptionsAndHighlightsSkillsOnly) {
    MenuSkill::SkillEntry& e = PutSkill(0, 1, 1234);
    e.icon = 1;
    Bar().BindById(2, 1234);
    DescPopup& popup = *g_game->desc_popup;
    EXPECT_EQ(Bar().OnHover(0, SlotPoint(2)), 1);
    EXPECT_EQ(Sent(), Lines{"desc pf 1234\r\n"});
    EXPECT_EQ(e.desc[0], 'X');
    EXPECT_EQ(Bar().hovered, 2);
    EXPECT_EQ(popup.slot, 2);
    Bar().OnHover(0, SlotPoint(2));  // asked a moment ago: not again
    EXPECT_TRUE(Sent().empty());
    std::snprintf(e.desc, sizeof e.desc, "X%ld", long(std::time(nullptr)) - 11);
    Bar().OnHover(0, SlotPoint(2));
    EXPECT_EQ(Sent(), Lines{"desc pf 1234\r\n"});
    std::strcpy(e.desc, "Strikes hard.");
    Bar().OnHover(0, SlotPoint(2));
    EXPECT_STREQ(popup.text, "Strikes hard.");

    PutItem(5, 0x55, "herb", 2);
    Bar().BindItemByName(10, "herb");
    std::strcpy(Bag().desc[5], "A green herb.");
    Bar().OnHover(0, SlotPoint(10));
    EXPECT_STREQ(popup.text, "A green herb.");
    EXPECT_EQ(Bar().hovered, -1);
    Bag().desc[5][0] = 0;
    Bar().OnHover(0, SlotPoint(10));
    EXPECT_EQ(Sent(), Lines{"desc 55#\r\n"});
    // Off the bar: nothing, and no highlight.
    EXPECT_EQ(Bar().OnHover(0, Point(5, 5)), 0);
    EXPECT_EQ(Bar().hovered, -1);
    // A hover ends a plain cursor mode and keeps a busy one.
    Cursor().SetMode(16);
    Bar().OnHover(0, SlotPoint(2));
    EXPECT_EQ(Cursor().mode, 16);
}

// An item slot's tooltip names the item it was bound to, wherever the item
// records moved it, and nothing once it is gone (not what took its bag place).
TEST_F(ShortcutBarTest, AnItemSlotsTooltipFollowsItsItem) {
    struct Case {
        const char* what;
        int herb_at;  // the herb's bag place after the records; -1 gone
        const char* text;
    };
    const Case cases[] = {
        {"the herb where it was", 5, "A green herb."},
        {"the herb moved, an ember at its place", 8, "A green herb."},
        {"the herb used up, an ember at its place", -1, ""},
    };
    DescPopup& popup = *g_game->desc_popup;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int b : {5, 8}) Bag().id[b] = 0;
        PutItem(5, 0x55, "herb", 2);
        Bar().BindItemByName(10, "herb");
        ASSERT_EQ(Bar().kind[10], ShortcutBar::kItem);
        if (c.herb_at != 5) {
            PutItem(5, 0x66, "ember", 1);
            std::strcpy(Bag().desc[5], "Hot.");
        }
        if (c.herb_at > 0 && c.herb_at != 5) PutItem(c.herb_at, 0x55, "herb", 2);
        if (c.herb_at >= 0) std::strcpy(Bag().desc[c.herb_at], "A green herb.");
        Sent();
        std::strcpy(popup.text, "stale");
        Bar().OnHover(0, SlotPoint(10));
        EXPECT_STREQ(popup.text, c.text);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(ShortcutBarTest, HostileSlotsAreIgnored) {
    for (int s : {-1, 20, 1000}) {
        SCOPED_TRACE(s);
        Bar().ClearSlot(s);
        Bar().UnbindSlot(s);
        Bar().AssignSlot(s, 1, 1234, 0, 0, 0);
        Bar().BindById(s, 1234);
        Bar().BindItemByName(s, "herb");
        Bar().SwapSlots(s, 0);
        Bar().MoveToKeySlot(s, 0);
        Bar().TakeFromKeySlot(s, 0);
        EXPECT_EQ(Bar().GetSkillIcon(s), nullptr);
        EXPECT_EQ(Bar().GetItemIcon(s), nullptr);
    }
    Bar().MoveToKeySlot(0, -1);
    Bar().TakeFromKeySlot(0, 40);
    EXPECT_TRUE(Sent().empty());
    // A skill slot whose place was edited to point outside the tables.
    Bar().kind[0] = ShortcutBar::kSkill;
    Bar().id[0] = 1234;
    Bar().row[0] = 5000;
    Bar().Activate(0);
    EXPECT_EQ(Bar().GetSkillIcon(0), nullptr);
    WCanvas canvas(40, 40);
    Bar().Draw(&canvas);
    EXPECT_TRUE(Sent().empty());
}

// Drawing on a small canvas: slot 10 moved to (2, 2), a skill icon, its
// cooldown wipe and count, the hover ring and the frame.
TEST_F(ShortcutBarTest, DrawsIconWipeRingAndFrame) {
    auto solid = [](int w, int h, uint32_t rgb) {
        RgbaImage img(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.Set(x, y, rgb, 255);
        return img;
    };
    std::vector<RgbaImage> wipe;
    for (int k = 0; k < 147; ++k) wipe.push_back(solid(2, 2, 0x00FF00));
    picture_test::MemoryPack pack("menu.dat", {{"menu/pic/1234.tcb", BuildTcb(solid(20, 20, 0xFF0000))},
                                               {"menu/main/grid.tcb", BuildTcb(solid(33, 34, 0x0000FF))},
                                               {"menu/main/freeze.tca", BuildTca(wipe)},
                                               {"menu/share/select2.tcb", BuildTcb(solid(30, 3, 0xFFFF00))}});
    ASSERT_EQ(Bar().grid.Load("menu/main/grid.tcb"), 0);
    ASSERT_EQ(g_game->freeze_anim.Load("menu/main/freeze.tca"), 0);
    ASSERT_EQ(g_game->select_ring2.Load("menu/share/select2.tcb"), 0);
    MenuSkill::SkillEntry& e = PutSkill(0, 0, 1234);
    e.icon = skills::IconFor(1234);
    ASSERT_GT(e.icon, 0);
    Bar().BindById(10, 1234);
    Bar().x[10] = 2;
    Bar().y[10] = 2;
    Bar().right_column_on = 0;
    Bar().hovered = 10;
    WCanvas canvas(40, 40);
    canvas.Clear(0);
    Bar().Draw(&canvas);
    EXPECT_EQ(Bar().dirty, 0);
    // The first paint stays on top: the icon, then the ring (across the cell's
    // middle), then the frame.
    EXPECT_EQ(canvas.PixelAt(2 + 10, 2 + 1), RgbToPixel(0xFF0000));
    EXPECT_EQ(canvas.PixelAt(2 + 25, 2 + 16), RgbToPixel(0xFFFF00));
    EXPECT_EQ(canvas.PixelAt(2 + 25, 2 + 1), RgbToPixel(0x0000FF));
    EXPECT_EQ(canvas.PixelAt(2 + 25, 2 + 25), RgbToPixel(0x0000FF));
    // Cooling down: the wipe frame sits on the icon's corner.
    e.cd_total = 10000;
    e.cd_end = g_fakeNow + 6000;
    Bar().hovered = -1;
    canvas.Clear(0);
    Bar().Draw(&canvas);
    EXPECT_EQ(canvas.PixelAt(2, 2), RgbToPixel(0x00FF00));
    EXPECT_EQ(canvas.PixelAt(2 + 10, 2 + 10), RgbToPixel(0xFF0000));
}

// An item's icon stands in the cell's middle (item icons are placed by their
// middle, as the bag places them); icon numbers 0 and 1 draw nothing.
TEST_F(ShortcutBarTest, AnItemShowsItsIconInTheCellsMiddle) {
    RgbaImage red(20, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) red.Set(x, y, 0xFF0000, 255);
    const int icons[] = {0, 1, 2, 44};
    picture_test::MemoryPack::Members members;
    for (int n : icons) {
        char path[32];
        std::snprintf(path, sizeof path, "item/bag/%04d.tcb", n);
        members[path] = BuildTcb(red, false, 10, 10);
    }
    picture_test::MemoryPack pack("item/bag.dat", members);
    for (int n : icons) {
        SCOPED_TRACE(n);
        PutItem(6, 0x60, "herb", 4, 1, n);
        Bar().BindItemByName(10, "herb");
        ASSERT_EQ(Bar().kind[10], ShortcutBar::kItem);
        Bar().x[10] = 2;
        Bar().y[10] = 2;
        Bar().right_column_on = 0;
        WCanvas canvas(40, 40);
        canvas.Clear(0);
        Bar().Draw(&canvas);
        const int mx = 2 + Bar().cell_w / 2, my = 2 + Bar().cell_h / 2;
        if (n < 2) {
            EXPECT_NE(canvas.PixelAt(mx, my), RgbToPixel(0xFF0000));
            Bar().ClearSlot(10);
            continue;
        }
        for (const auto& [x, y] : {std::pair{mx - 10, my - 10}, {mx + 9, my + 9}, {mx, my}})
            EXPECT_EQ(canvas.PixelAt(x, y), RgbToPixel(0xFF0000)) << x << "," << y;
        for (const auto& [x, y] : {std::pair{mx - 11, my}, {mx + 10, my}, {mx, my - 11}, {mx, my + 10}})
            EXPECT_NE(canvas.PixelAt(x, y), RgbToPixel(0xFF0000)) << x << "," << y;
        Bar().ClearSlot(10);
    }
    for (int n : icons) g_itemIcons[n].reset();
    Sent();
}

}  // namespace
