// Skill, key-slot and item use: the lines by target kind, the cursor armed
// without a target, the bag stack chosen, and the number history.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "SkillFixture.h"
#include "control/SkillUse.h"
#include "engine/WApplication.h"
#include "windows/info/MenuAnswer.h"

namespace {

using Lines = std::vector<std::string>;

class SkillUseTest : public SkillFixture {};

TEST_F(SkillUseTest, LinesByTargetKind) {
    Person* monster = AddPerson(3, 0x2a, 25, 22);
    Person* player = AddPerson(4, 0x2b, 26, 23, 1);
    struct Case {
        const char* name;
        int kind;
        Person* selected;
        bool alt;
        Lines expect;
    };
    const Case cases[] = {
        {"no target", 1, nullptr, false, {"pf 1234\r\n"}},
        {"no target, second word", 11, nullptr, false, {"pf2 1234\r\n"}},
        {"a monster by its id", 3, monster, false, {"pf 1234 2a#\r\n"}},
        {"a player by its real id", 13, player, false, {"pf2 1234 1043\r\n"}},
        {"Alt: on the player himself", 3, monster, true, {"pf 1234 77\r\n"}},
        {"a cell: the selected one's", 4, monster, false, {"pf 1234 25,22\r\n"}},
        {"a cell, second word", 14, player, false, {"pf2 1234 26,23\r\n"}},
        {"an unknown kind sends nothing", 7, monster, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.selected);
        g_keyMods->alt = c.alt ? 1 : 0;
        g_game->UseSkill(1234, c.kind);
        EXPECT_EQ(Sent(), c.expect);
    }
}

TEST_F(SkillUseTest, WithoutATargetTheCursorCompletesTheLine) {
    struct Case {
        const char* name;
        int skill, kind, mode, variant;
        const char* command;
    };
    const Case cases[] = {
        {"a character", 1234, 13, 2, 0, "pf2 1234"},
        {"a cell", 1234, 4, 14, 0, "pf 1234"},
        {"a picked cell skill, even with a selection", 5912, 14, 14, 1, "pf2 5912"},
        {"kind 6", 1234, 6, 14, 1, "pf 1234"},
    };
    Person* monster = AddPerson(3, 0x2a, 25, 22);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Select(c.skill == 5912 ? monster : nullptr);
        g_game->UseSkill(c.skill, c.kind);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Cursor().mode, c.mode);
        EXPECT_STREQ(Cursor().command, c.command);
        EXPECT_EQ(Cursor().variant, c.variant);
    }
}

TEST_F(SkillUseTest, AStaleOrDeadSelectionIsNoTarget) {
    Person* monster = AddPerson(3, 0x2a, 25, 22);
    Select(monster);
    monster->if_die = 1;
    g_game->UseSkill(1234, 3);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Cursor().mode, 2);
    monster->if_die = 0;
    g_selectedId = 0x99;  // the pool entry took another actor since
    g_game->UseSkill(1234, 4);
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Cursor().mode, 14);
}

TEST_F(SkillUseTest, AreaSkillOpensTheSelectionAtMostFiveCellsAway) {
    g_walker.hold_walk = 1;
    g_pendingPathIndex = 3;
    // The pointer ten cells east of the player (its cell centre at x 406 + 24).
    g_game->mouse_x = 406 + 24 + 10 * 48;
    g_game->mouse_y = 318 - 16;
    g_game->UseSkill(kAreaSkill, 1);
    EXPECT_EQ(Sent(), Lines{"pf 2216\r\n"});
    const AreaSelect& a = g_game->area_select;
    EXPECT_EQ(a.active, 1);
    EXPECT_EQ(a.anchor_x, 20);
    EXPECT_EQ(a.corner_x, 25);
    EXPECT_EQ(a.corner_y, 20);
    EXPECT_EQ(g_walker.hold_walk, 0);
    EXPECT_EQ(g_pendingPathIndex, 0);
}

TEST_F(SkillUseTest, KeySlotUsesItsSkillUnlessItCools) {
    MenuSkill::SkillEntry& e = PutSkill(2, 3, 1234, 1);
    MenuSkill::KeySlot& k = Skills().key_slots[5];
    k.id = 1234;
    k.pos = 2 * 100 + 3 + 1;
    g_game->UseKeySlot(5);
    EXPECT_EQ(Sent(), Lines{"pf 1234\r\n"});
    e.cd_total = 3000;
    g_game->UseKeySlot(5);
    EXPECT_TRUE(Sent().empty());
    // The assistant table by the slot's type; a position outside the tables
    // names nothing.
    Skills().assistant.groups[0].skills[0] = {};
    Skills().assistant.groups[0].skills[0].id = 1300;
    Skills().assistant.groups[0].skills[0].level = 11;
    k = {};
    k.id = 1300;
    k.type = 2;
    k.pos = 1;
    g_game->UseKeySlot(5);
    EXPECT_EQ(Sent(), Lines{"pf2 1300\r\n"});
    for (int pos : {-5, 0, 6400, 99, 2147483647}) {
        SCOPED_TRACE(pos);
        k.pos = pos;
        g_game->UseKeySlot(5);
        EXPECT_TRUE(Sent().empty());
    }
    g_game->UseKeySlot(-1);
    g_game->UseKeySlot(40);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillUseTest, ActionsByTheirTargetKind) {
    MenuSkill::SkillEntry* a = Skills().actions;
    a[1] = {};
    a[1].id = 12;
    a[1].level = 11;
    a[2].id = 13;
    a[2].level = 13;
    a[3].id = 14;
    a[3].level = 19;
    a[4].id = 15;
    a[4].level = 14;
    Skills().key_slots[0].id = 12;
    Skills().key_slots[0].pos = 2;  // action entry 1
    g_game->UseKeySlot(0);
    EXPECT_EQ(Sent(), Lines{"pf2 12\r\n"});
    Skills().UseSkill(2);  // no target: the cursor waits for one
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Cursor().mode, 2);
    EXPECT_STREQ(Cursor().command, "pf 13");
    Skills().UseSkill(3);
    EXPECT_EQ(Sent(), Lines{"pf2 14\r\n"});
    Target(AddPerson(3, 0x2a, 22, 22));
    Skills().UseSkill(2);
    Skills().UseSkill(3);
    EXPECT_EQ(Sent(), (Lines{"pf2 13 2a#\r\n", "pf2 14 2a#\r\n"}));
    // The cell under the pointer as the key finds it, two cells east and one
    // north, not where the arrow was drawn before the pointer moved on.
    Cursor().mouse_x = 406 + 24;
    Cursor().mouse_y = 318 - 16;
    WSetCursorPos(406 + 24 + 2 * 48, 318 - 16 - 32);
    Skills().UseSkill(4);
    EXPECT_EQ(Sent(), Lines{"pf2 15 22 21\r\n"});
    for (int n : {-1, 0, 5, 64, 1000}) Skills().UseSkill(n);
    // An item key slot is not an action.
    Skills().key_slots[1].item_icon = 3;
    Skills().key_slots[1].pos = 2;
    g_game->UseKeySlot(1);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillUseTest, NumberSkillsOpenTheNumberDialogInstead) {
    PutSkill(0, 0, 4091, 1);
    Skills().key_slots[0].id = 4091;
    Skills().key_slots[0].pos = 1;
    g_game->UseKeySlot(0);
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(g_game->windows->answer, nullptr);
    EXPECT_TRUE(g_game->windows->answer->IsShown());
    char format[32];
    NumberReplyFormat(4091, format, sizeof format);
    EXPECT_STREQ(format, "pf 4091.%s");
}

TEST_F(SkillUseTest, NumberHistoryKeepsTheLastTenWithoutRepeats) {
    for (const char* t : {"5", "7", "5", "x", ""}) RememberNumberText(t);
    EXPECT_EQ(g_roleAttr->NumberHistory(), (std::deque<int32_t>{7, 5}));
    for (int i = 1; i <= 11; ++i) RememberNumberText(std::to_string(100 + i).c_str());
    ASSERT_EQ(g_roleAttr->NumberHistory().size(), 10u);
    EXPECT_EQ(g_roleAttr->NumberHistory().front(), 102);
    EXPECT_EQ(g_roleAttr->NumberHistory().back(), 111);
}

TEST_F(SkillUseTest, ItemUseTakesTheBestStack) {
    PutItem(3, 0x31, "potion", 50);
    PutItem(40, 0x32, "potion", 12);
    PutItem(90, 0x33, "potion", 35);
    g_game->UseItemByName("potion");
    EXPECT_EQ(Sent(), Lines{"use 32#\r\n"});
    Bag().id[40] = 0;
    g_game->UseItemByName("potion");
    EXPECT_EQ(Sent(), Lines{"use 31#\r\n"});
    g_game->UseItemByName("elixir");
    g_game->UseItemByName("");
    g_game->UseItemByName(nullptr);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillUseTest, ItemOnACharacterNeedsASelection) {
    PutItem(0, 0x40, "scroll", 1, 24);
    g_game->UseItemByName("scroll");
    EXPECT_TRUE(Sent().empty());
    Select(AddPerson(3, 0x2a, 22, 22));
    g_game->UseItemByName("scroll");
    EXPECT_EQ(Sent(), Lines{"use 40# for 2a#\r\n"});
    Select(AddPerson(4, 0x2b, 22, 22, 1));
    g_game->UseItemByName("scroll");
    EXPECT_EQ(Sent(), Lines{"use 40# for 1043\r\n"});
    // A map item waits for the world map; nothing is sent here.
    PutItem(1, 0x41, "map", 1, 25);
    g_game->UseItemByName("map");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillUseTest, KeySlotItemUsesItsName) {
    PutItem(7, 0x50, "herb", 3);
    std::strcpy(Skills().key_slots[2].item_name, "herb");
    Skills().key_slots[2].item_icon = 5;
    g_game->UseKeySlotItem(2);
    EXPECT_EQ(Sent(), Lines{"use 50#\r\n"});
    g_game->UseKeySlotItem(99);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillUseTest, CloseCombatFollowUpWalksThenAttacks) {
    EXPECT_TRUE(IsCloseCombatSkill(2110));
    EXPECT_TRUE(IsCloseCombatSkill(2517));
    EXPECT_FALSE(IsCloseCombatSkill(2511));
    Person* t = AddPerson(3, 0x2a, 23, 20);
    Target(t);
    FollowCloseCombatTarget(*g_game);
    EXPECT_EQ(walks, Lines{"go 20,20 11\r\n"});
    EXPECT_EQ(g_walker.attack_target_id, 0x2a);
    EXPECT_EQ(g_selectedPerson, t);
    // A held key: no second walk line within 500 ms.
    g_fakeNow += 200;
    g_hero->end_x = 20;  // the queued steps not taken yet
    FollowCloseCombatTarget(*g_game);
    EXPECT_EQ(walks.size(), 1u);
    EXPECT_EQ(Sent(), Lines{});
    // Adjacent: the attack.
    t->end_x = 21;
    Cursor().SetMode(14);
    FollowCloseCombatTarget(*g_game);
    EXPECT_EQ(Sent(), Lines{"kill 2a#\r\n"});
    EXPECT_EQ(Cursor().mode, 0);
    // Without a valid target nothing happens.
    g_targetId = 0x77;
    FollowCloseCombatTarget(*g_game);
    EXPECT_TRUE(Sent().empty());
}

// A melee skill that cools down does nothing by any of the four ways to use it:
// no skill line, no "kill", no walk toward the target.
TEST_F(SkillUseTest, ACoolingMeleeSkillDoesNothingFromAnyWay) {
    MenuSkill::SkillEntry& e = PutSkill(1, 0, 2110, 1);
    MenuSkill::KeySlot& k = Skills().key_slots[0];
    k.id = 2110;
    k.pos = 1 * 100 + 0 + 1;
    Bar().BindById(3, 2110);
    Person* t = AddPerson(3, 0x2a, 21, 20);    // adjacent: the follow-up would strike
    Person* far = AddPerson(4, 0x2b, 26, 20);  // five cells away: it would walk
    struct Way {
        const char* name;
        std::function<void()> use;
    };
    const Way ways[] = {
        {"F1", [] { g_game->OnKeyDown(112, 0); }},
        {"key strip", [] { g_game->PressKeySlot(0); }},
        {"right click on the strip", [] { g_game->RightButtonDown(0, Point(10, 580)); }},
        {"shortcut bar", [] { Bar().Activate(3); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        for (Person* target : {t, far}) {
            g_fakeNow += 2000;
            Select(target);
            Target(target);
            g_game->slot_in_use = -1;
            e.cd_total = 3000;
            way.use();
            EXPECT_EQ(Sent(), Lines{});
            EXPECT_EQ(walks, Lines{});
            EXPECT_EQ(g_game->slot_in_use, -1);
        }
        // Cooled down, the same way uses the skill and strikes the adjacent target.
        g_fakeNow += 2000;
        Select(t);
        Target(t);
        e.cd_total = 0;
        way.use();
        const Lines sent = Sent();
        EXPECT_FALSE(sent.empty());
        EXPECT_EQ(sent.back(), "kill 2a#\r\n");
    }
}

}  // namespace
