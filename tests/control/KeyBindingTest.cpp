// Key bindings by key number: the skill window's key slots (1..40), the
// automatic slot (100) and the shortcut bar (41..60), with hostile numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "SkillFixture.h"
#include "control/KeyBinding.h"

namespace {

using Lines = std::vector<std::string>;

class KeyBindingTest : public SkillFixture {};

TEST_F(KeyBindingTest, MakesTheSkillWindowWhenMissing) {
    g_game->windows->skill.reset();
    SetKeyBinding(0, "1234");
    ASSERT_NE(g_game->windows->skill, nullptr);
}

TEST_F(KeyBindingTest, SkillAndActionIdsBindByTheirPlace) {
    PutSkill(2, 3, 1234);
    Skills().assistant.groups[5].skills[1].id = 1300;
    Skills().actions[4].id = 7;
    Skills().actions[13].id = 8;  // beyond the first thirteen entries
    struct Case {
        const char* name;
        int key;
        const char* text;
        int id, type, pos;
    };
    const Case cases[] = {
        {"sect skill", 1, "1234", 1234, 0, 204},
        {"assistant skill", 2, "1300", 1300, 2, 502},
        {"action", 3, "7", 7, 0, 5},
        {"action past the typed range", 4, "8", 0, 0, 0},
        {"unknown skill", 5, "4321", 0, 0, 0},
        {"last key", 40, "1234", 1234, 0, 204},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Skills().key_slots[c.key - 1].item_icon = 9;  // whatever was there goes
        SetKeyBinding(c.key, c.text);
        const MenuSkill::KeySlot& k = Skills().key_slots[c.key - 1];
        EXPECT_EQ(k.id, c.id);
        EXPECT_EQ(k.type, c.type);
        EXPECT_EQ(k.pos, c.pos);
        EXPECT_EQ(k.item_icon, 0);
    }
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyBindingTest, ZeroEmptiesUnlessEverySlotHoldsAnId) {
    for (MenuSkill::KeySlot& k : Skills().key_slots) k.id = 7;
    SetKeyBinding(3, "0");
    EXPECT_EQ(Skills().key_slots[2].id, 7);
    Skills().key_slots[30].id = 0;
    SetKeyBinding(3, "0");
    EXPECT_EQ(Skills().key_slots[2].id, 0);
    Skills().key_slots[5].id = 7;
    SetKeyBinding(6, "");
    EXPECT_TRUE(Skills().key_slots[5].Empty());
}

TEST_F(KeyBindingTest, ItemNameLeavesOtherSlotsOfThePageAndSumsStacks) {
    PutItem(2, 0x10, "herb", 4, 1, 33);
    PutItem(9, 0x11, "herb", 6, 1, 33);
    PutItem(0, 0x12, "sword", 1, 12, 40);
    PutItem(1, 0x13, "sword", 1, 12, 40);
    // Key 6 (slot 5) of page 0 holds the name already; slot 15 (page 1) too.
    std::strcpy(Skills().key_slots[5].item_name, "herb");
    Skills().key_slots[5].item_icon = 33;
    std::strcpy(Skills().key_slots[15].item_name, "herb");
    Skills().key_slots[15].item_icon = 33;
    SetKeyBinding(3, "herb");
    EXPECT_EQ(Sent(), Lines{"key 6 0\r\n"});
    EXPECT_TRUE(Skills().key_slots[5].Empty());
    EXPECT_FALSE(Skills().key_slots[15].Empty());
    const MenuSkill::KeySlot& k = Skills().key_slots[2];
    EXPECT_STREQ(k.item_name, "herb");
    EXPECT_EQ(k.item_icon, 33);
    EXPECT_EQ(k.pos, 2);
    EXPECT_EQ(k.item_count, 10);
    // A kind that does not stack counts only its first slot.
    SetKeyBinding(4, "sword");
    EXPECT_EQ(Skills().key_slots[3].item_count, 1);
    EXPECT_EQ(Skills().key_slots[3].item_kind, 12);
    // No such item: the slot stays empty.
    SetKeyBinding(4, "nothing");
    EXPECT_TRUE(Skills().key_slots[3].Empty());
}

TEST_F(KeyBindingTest, AutoSlotTakesOnlyAKeySlotNumber) {
    SetKeyBinding(100, "7");
    EXPECT_EQ(g_game->auto_slot_on, 1);
    EXPECT_EQ(g_game->auto_slot, 7);
    for (const char* t : {"40", "-1", "x", "", "99999999999"}) {
        SCOPED_TRACE(t);
        SetKeyBinding(100, t);
        EXPECT_EQ(g_game->auto_slot, 7);
    }
}

TEST_F(KeyBindingTest, BarKeysBindWithoutALine) {
    PutSkill(1, 0, 1234);
    PutItem(4, 0x20, "herb", 3);
    SetKeyBinding(45, "1234");
    EXPECT_EQ(Bar().kind[4], ShortcutBar::kSkill);
    EXPECT_EQ(Bar().row[4], 1);
    SetKeyBinding(60, "herb");
    EXPECT_EQ(Bar().kind[19], ShortcutBar::kItem);
    EXPECT_EQ(Bar().bag_slot[19], 4);
    EXPECT_EQ(Bar().count[19], 3);
    SetKeyBinding(45, "0");
    EXPECT_EQ(Bar().kind[4], ShortcutBar::kEmpty);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(KeyBindingTest, HostileKeyNumbersChangeNothing) {
    for (int key : {-5, 0, 61, 99, 101, 255, 1 << 30}) {
        SCOPED_TRACE(key);
        SetKeyBinding(key, "1234");
        SetKeyBinding(key, "herb");
    }
    for (const MenuSkill::KeySlot& k : Skills().key_slots) EXPECT_TRUE(k.Empty());
    for (int s = 0; s < ShortcutBar::kSlots; ++s) EXPECT_EQ(Bar().kind[s], ShortcutBar::kEmpty);
    EXPECT_EQ(g_game->auto_slot_on, 0);
    EXPECT_TRUE(Sent().empty());
    SetKeyBinding(3, nullptr);
}

}  // namespace
