// The skill tables filled by the skill records (80, 83, 85, 165 sub-type 5,
// 53, 55), their cooldowns on a fake clock, and the key-slot operations;
// truncated and hostile records change nothing they should not.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "records/RecordFixture.h"
#include "scene/PictureCaches.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuSkill.h"

namespace {

using Lines = std::vector<std::string>;

class SkillTableRecordTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        InstallFakeClock(500000);
        Feed(RecordBuilder::Short(83).U16(0));  // the first skill record makes the window
    }
    void TearDown() override {
        RemoveFakeClock();
        RecordFixture::TearDown();
    }
    static MenuSkill& S() { return *W().skill; }
    static void Skill(int id, int level, int tail = 0, int cooldown = 0, const char* name = "skill") {
        Feed(RecordBuilder::Short(80)
                 .U16(uint16_t(id))
                 .I8(int8_t(level))
                 .I16(int16_t(tail))
                 .I16(int16_t(cooldown))
                 .Raw(name));
    }
    static void SectGroup(int id, const char* name = "group", int level = 1) {
        Feed(RecordBuilder::Short(83).U16(uint16_t(id)).U16(uint16_t(level)).I32(9).Raw(name));
    }
    static void AssistantGroup(int id, const char* name = "art", int level = 1) {
        Feed(RecordBuilder::Short(85).U16(uint16_t(id)).U16(uint16_t(level)).I32(9).Raw(name));
    }
    static std::vector<int> SkillIds(const MenuSkill::SkillGroup& g) {
        std::vector<int> ids;
        for (const auto& e : g.skills)
            if (e.id) ids.push_back(e.id);
        return ids;
    }
};

TEST_F(SkillTableRecordTest, SkillsWaitForTheirGroup) {
    Skill(1234, 2);
    EXPECT_TRUE(SkillIds(S().sect.groups[0]).empty());
    SectGroup(123);
    Skill(1234, 2, 1, 0, "Fire");
    ASSERT_EQ(S().sect.groups[0].skills[0].id, 1234);
    EXPECT_EQ(S().sect.groups[0].skills[0].level, 2);
    EXPECT_STREQ(S().sect.groups[0].skills[0].name, "Fire");
    EXPECT_GT(S().sect.groups[0].skills[0].icon, 0);
    // An update keeps the place.
    Skill(1234, 5, 1, 0, "Fire II");
    EXPECT_EQ(S().sect.groups[0].skills[0].level, 5);
    EXPECT_EQ(SkillIds(S().sect.groups[0]).size(), 1u);
}

TEST_F(SkillTableRecordTest, AFullGroupDropsTheSkillUnlessALaterGroupHasTheId) {
    SectGroup(120);
    for (int id : {1203, 1201, 1207}) Skill(id, 1);
    EXPECT_EQ(SkillIds(S().sect.groups[0]), (std::vector<int>{1203, 1201, 1207}));
    for (int i = 3; i < MenuSkill::kGroupSkills; ++i) S().sect.groups[0].skills[i].id = 9000 + i;
    Skill(1205, 1);
    EXPECT_EQ(SkillIds(S().sect.groups[0]).size(), 14u);
    EXPECT_EQ(S().FindSkill(1205), std::nullopt);
    S().sect.groups[3].id = 120;
    Skill(1205, 1);
    EXPECT_EQ(S().sect.groups[3].skills[0].id, 1205);
}

TEST_F(SkillTableRecordTest, RemovalShiftsTheGroupUpAndUnlinksTheKey) {
    SectGroup(123);
    for (int id : {1230, 1231, 1232, 1233}) Skill(id, 1);
    S().key_slots[4].id = 1231;
    S().key_slots[4].pos = 2;
    Feed(RecordBuilder::Short(80).U16(0xFFFF).U16(1231));
    EXPECT_EQ(SkillIds(S().sect.groups[0]), (std::vector<int>{1230, 1232, 1233}));
    EXPECT_EQ(S().key_slots[4].id, 0);
    EXPECT_EQ(S().key_slots[4].pos, 0);
    // Actions are removed whole.
    Skill(7, 3, 0, 0, "sit");
    ASSERT_EQ(S().actions[0].id, 7);
    EXPECT_EQ(S().actions[0].level, 3);
    Feed(RecordBuilder::Short(80).U16(0xFFFF).U16(7));
    EXPECT_EQ(S().actions[0].id, 0);
}

TEST_F(SkillTableRecordTest, NewSkillsTakeTheirKeySlotPlace) {
    SectGroup(111);
    AssistantGroup(222);
    S().key_slots[3].id = 1112;
    S().key_slots[15].id = 2221;
    S().key_slots[16].id = 1113;  // beyond the linked slots
    Skill(1110, 1);
    Skill(1112, 1);
    Skill(2221, 1);
    Skill(1113, 1);
    EXPECT_EQ(S().key_slots[3].pos, 2);
    EXPECT_EQ(S().sect.groups[0].skills[1].key_slot, 4);
    EXPECT_EQ(S().key_slots[15].pos, 1);
    EXPECT_EQ(S().key_slots[15].type, 2);
    EXPECT_EQ(S().key_slots[16].pos, 0);
}

TEST_F(SkillTableRecordTest, RemovingAGroupMovesTheLaterOnesAndTheirKeys) {
    for (int g = 1; g <= 5; ++g) SectGroup(100 + g);
    for (int g = 1; g <= 5; ++g) Skill((100 + g) * 10, 1);
    auto bind = [](int slot, int pos) {
        S().key_slots[slot].id = 5000;
        S().key_slots[slot].pos = pos;
    };
    bind(0, 2 * 100 + 1);            // group index 2 (the third)
    bind(1, 3 * 100 + 1);            // index 3
    bind(2, 4 * 100 + 1);            // index 4
    bind(3, 1 * 100 + 1);            // index 1
    S().key_slots[5].item_icon = 9;  // an item in bag slot 250 would read as group 2
    S().key_slots[5].pos = 250;
    Feed(RecordBuilder::Short(83).U16(0xFFFF).U16(103));
    EXPECT_EQ(S().sect.groups[2].id, 104);
    EXPECT_EQ(S().sect.groups[3].id, 105);
    EXPECT_EQ(S().sect.groups[4].id, 0);
    EXPECT_EQ(S().sect.groups[2].skills[0].id, 1040);
    EXPECT_EQ(S().key_slots[0].pos, 0);
    EXPECT_EQ(S().key_slots[1].pos, 201);
    EXPECT_EQ(S().key_slots[2].pos, 301);
    EXPECT_EQ(S().key_slots[3].pos, 101);
    EXPECT_EQ(S().key_slots[5].pos, 250);
    EXPECT_EQ(S().FindSkill(1030), std::nullopt);
}

TEST_F(SkillTableRecordTest, HiddenArtsNeverShowOnTheAssistantPage) {
    AssistantGroup(300, "神游");
    EXPECT_EQ(S().assistant.groups[0].id, 0);
    SectGroup(300, "神游");
    EXPECT_EQ(S().sect.groups[0].id, 300);
    AssistantGroup(301, "炼丹");
    EXPECT_EQ(S().assistant.groups[0].id, 301);
}

TEST_F(SkillTableRecordTest, GroupFlagsFollowGroups161And261) {
    SectGroup(161);
    AssistantGroup(261);
    EXPECT_EQ(g_roleAttr->skill_group_flags, 3);
    Feed(RecordBuilder::Short(83).U16(0xFFFF).U16(161));
    EXPECT_EQ(g_roleAttr->skill_group_flags, 2);
}

TEST_F(SkillTableRecordTest, ClearingGroupsKeepsTheirSkills) {
    SectGroup(123, "sword");
    Skill(1234, 1);
    Feed(RecordBuilder::Short(83).U16(0));
    EXPECT_EQ(S().sect.groups[0].id, 0);
    EXPECT_STREQ(S().sect.groups[0].name, "");
    EXPECT_EQ(S().sect.groups[0].skills[0].id, 1234);
    SectGroup(123, "sword");
    EXPECT_EQ(S().sect.groups[0].skills[0].id, 1234);
    // Another group taking the entry does not inherit them.
    Feed(RecordBuilder::Short(83).U16(0));
    SectGroup(456, "bow");
    EXPECT_EQ(S().sect.groups[0].skills[0].id, 0);
}

TEST_F(SkillTableRecordTest, CooldownFormsAndTheClock) {
    SectGroup(123);
    AssistantGroup(124);
    Skill(1234, 1, 3, 0);  // tail 3 s, no cooldown
    Feed(RecordBuilder::Short(80).U16(1234).U8(0xFF).I16(5).I16(0));
    MenuSkill::SkillEntry& sect = S().sect.groups[0].skills[0];
    EXPECT_EQ(sect.cd_total, 8000u);
    EXPECT_EQ(sect.cd_end, 0u);
    S().TickCooldowns();
    EXPECT_EQ(sect.cd_end, g_fakeNow + 8000);
    // The hidden state ends: the cooldown jumps to its tail.
    S().StartCooldown(1234);
    EXPECT_EQ(sect.cd_end, g_fakeNow + 3000);
    g_fakeNow += 3000;
    S().TickCooldowns();
    EXPECT_EQ(sect.cd_total, 0u);
    EXPECT_EQ(sect.cd_end, 0u);

    Skill(1240, 1, 2, 10);  // assistant: (10 + 2) s
    MenuSkill::SkillEntry& art = S().assistant.groups[0].skills[0];
    EXPECT_EQ(art.cd_total, 12000u);
    Feed(RecordBuilder::Short(80).U16(1240).U8(0xFF).I16(5).I16(0));
    EXPECT_EQ(art.cd_total, 12000u);  // already cooling: unchanged
    Skill(1240, 2, 2, 0);             // a plain update without seconds keeps it
    EXPECT_EQ(art.cd_total, 12000u);
    // Hostile tails never make a cooldown of days.
    Skill(1234, 1, -30000, 0);
    Feed(RecordBuilder::Short(80).U16(1234).U8(0xFF).I16(-1).I16(0));
    EXPECT_LE(sect.cd_total, 65535000u);
}

// The tick walks only the entries found cooling: each cooldown set by a record
// starts at the next tick and ends at its own time, also when its entry moved
// since (a skill before it in its group removed, a group before its group
// removed) and when another entry's cooldown ended in the same tick.
TEST_F(SkillTableRecordTest, CooldownsEndOnTimeWhereverTheirEntriesMoved) {
    struct Move {
        const char* name;
        RecordBuilder record;
    } moves[] = {
        {"nothing moves", RecordBuilder::Short(80).U16(0xFFFF).U16(1999)},
        {"a skill before them removed", RecordBuilder::Short(80).U16(0xFFFF).U16(1201)},
        {"a group before theirs removed", RecordBuilder::Short(83).U16(0xFFFF).U16(110)},
    };
    const auto cooling = [] {
        std::vector<int> ids;
        for (const int id : {1202, 1203, 1301, 1401}) {
            const auto at = S().FindSkill(id);
            if (at && S().SkillAt(at->table, at->group, at->skill)->cd_total != 0) ids.push_back(id);
        }
        return ids;
    };
    struct Step {
        uint32_t after;  // ms from the first tick
        std::vector<int> cooling;
    } steps[] = {
        {1000, {1202, 1203, 1301, 1401}},
        {2999, {1202, 1203, 1301, 1401}},
        {3000, {1202, 1203, 1301}},
        {4000, {1203, 1301}},
        {5000, {1203}},
        {6000, {}},
    };
    for (Move& move : moves) {
        SCOPED_TRACE(move.name);
        S().Open(0);
        SectGroup(110);
        SectGroup(120);
        SectGroup(130);
        AssistantGroup(140);
        Skill(1101, 1);
        Skill(1201, 1);
        Skill(1202, 1, 0, 4);  // cooling 4 s
        Skill(1203, 1, 0, 6);
        Skill(1301, 1, 0, 5);
        Skill(1401, 1, 1, 2);  // assistant: (2 + 1) s
        const uint32_t start = g_fakeNow;
        S().TickCooldowns();
        EXPECT_EQ(S().CoolingCount(), 4);
        Feed(move.record);
        for (const Step& step : steps) {
            SCOPED_TRACE(step.after);
            g_fakeNow = start + step.after;
            S().TickCooldowns();
            EXPECT_EQ(cooling(), step.cooling);
            EXPECT_EQ(S().CoolingCount(), int(step.cooling.size()));
        }
        // A cooldown started again runs from the next tick.
        Feed(RecordBuilder::Short(80).U16(1301).U8(0xFF).I16(2).I16(0));
        S().TickCooldowns();
        EXPECT_EQ(cooling(), std::vector<int>{1301});
        g_fakeNow += 2000;
        S().TickCooldowns();
        EXPECT_EQ(cooling(), std::vector<int>{});
    }
}

TEST_F(SkillTableRecordTest, IconsComeFromTheirPathsOrTheFallback) {
    auto solid = [](int w) {
        RgbaImage img(w, w);
        for (int y = 0; y < w; ++y)
            for (int x = 0; x < w; ++x) img.Set(x, y, 0x808080, 255);
        return BuildTcb(img);
    };
    picture_test::MemoryPack pack(
        "menu.dat", {{"menu/pic/0007.tcb", solid(7)}, {"menu/pic/1234.tcb", solid(12)}, {"menu/pic/01.tcb", solid(3)}});
    SectGroup(123);
    Skill(7, 1);
    Skill(1234, 1);
    Skill(1235, 1);
    auto width = [](int icon) { return MenuSkill::GetSkillIcon(icon) ? MenuSkill::GetSkillIcon(icon)->w : -1; };
    EXPECT_EQ(width(S().actions[0].icon), 7);
    EXPECT_EQ(width(S().sect.groups[0].skills[0].icon), 12);
    EXPECT_EQ(width(S().sect.groups[0].skills[1].icon), 3);
    EXPECT_EQ(MenuSkill::GetSkillIcon(0), nullptr);
    EXPECT_EQ(MenuSkill::GetSkillIcon(351), nullptr);
    // A full cache: actions get -1, skills 0.
    for (int i = 0; i < skills::kIconCacheSize; ++i)
        if (g_skillIconIds[i] == 0) g_skillIconIds[i] = 60000 + i;
    Skill(8, 1);
    Skill(1236, 1);
    EXPECT_EQ(S().actions[1].icon, -1);
    EXPECT_EQ(S().sect.groups[0].skills[2].icon, 0);
    ClearPictureCaches();
}

TEST_F(SkillTableRecordTest, SetsTakeIdsNameAndDescription) {
    Feed(RecordBuilder::Short(165).U8(5).I8(2).U16(7).U16(9).I8(4).Raw("Camp").Raw("Rest here"));
    EXPECT_STREQ(S().sets[0].name, "Camp");
    EXPECT_STREQ(S().sets[0].desc, "Rest here");
    EXPECT_EQ(S().sets[0].ids[0], 7);
    EXPECT_EQ(S().sets[0].ids[1], 9);
    Feed(RecordBuilder::Short(165).U8(5).I8(0).I8(5).Raw("Empty"));
    EXPECT_STREQ(S().sets[1].name, "Empty");
    EXPECT_EQ(S().set_top, 1);
    // Hostile counts and lengths stay inside the set.
    Feed(RecordBuilder::Short(165).U8(5).I8(100).U16(3));
    Feed(RecordBuilder::Short(165).U8(5).I8(-3).I8(-9).Raw("x"));
    Feed(RecordBuilder::Short(165).U8(5).I8(1).U16(4).I8(127).Raw(std::string(240, 'n')));
    EXPECT_EQ(S().sets[2].ids[0], 4);  // the broken ones left set 2 free
    EXPECT_EQ(std::strlen(S().sets[2].name), 127u);
    for (const auto& set : S().sets) EXPECT_LT(std::strlen(set.name), sizeof set.name);
}

TEST_F(SkillTableRecordTest, DescriptionsOfGroupsSkillsAndActions) {
    SectGroup(123);
    AssistantGroup(124);
    Skill(1240, 1);
    Skill(5, 1);
    Sent();
    Feed(RecordBuilder::Long(53).I16(123).Text(std::string(300, 'd')));
    EXPECT_EQ(std::strlen(S().sect.groups[0].desc), 199u);
    Feed(RecordBuilder::Short(55).I16(1240).Raw("art text"));
    EXPECT_STREQ(S().assistant.groups[0].skills[0].desc, "art text");
    Feed(RecordBuilder::Long(55).I16(5).Raw("action text"));
    EXPECT_STREQ(S().actions[0].desc, "action text");
    // The assistant search stops at the first free group.
    S().assistant.groups[0].id = 0;
    Feed(RecordBuilder::Short(55).I16(1240).Raw("lost"));
    EXPECT_STREQ(S().assistant.groups[0].skills[0].desc, "art text");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillTableRecordTest, CraftingCategoriesJoinTheAssistantList) {
    S().SetAssistantGroup(500, nullptr, "no name", 3, 4, 1);
    EXPECT_EQ(S().assistant.groups[0].id, 0);
    AssistantGroup(124, "art", 2);
    S().SetAssistantGroup(500, "Smithing", "Hammers", 3, 4, 1);
    EXPECT_EQ(S().assistant.groups[1].id, 500);
    EXPECT_EQ(S().assistant.groups[1].craft_flag, 1);
    EXPECT_EQ(S().assistant.top, 1);
    S().SetAssistantGroup(500, "Smithing II", nullptr, -1, -1, -1);
    EXPECT_STREQ(S().assistant.groups[1].name, "Smithing II");
    EXPECT_STREQ(S().assistant.groups[1].desc, "Hammers");
    EXPECT_EQ(S().assistant.groups[1].level, 3);
    EXPECT_EQ(S().assistant.groups[1].value, 4);
    // Removing the art before it moves the category with its crafting mark.
    Feed(RecordBuilder::Short(83).U16(0xFFFF).U16(124));
    EXPECT_EQ(S().assistant.groups[0].id, 500);
    EXPECT_EQ(S().assistant.groups[0].craft_flag, 1);
    EXPECT_EQ(S().assistant.groups[1].id, 0);
    EXPECT_EQ(S().assistant.groups[1].craft_flag, 0);
    // A new art in the freed place is no crafting category.
    AssistantGroup(125, "art2", 2);
    EXPECT_EQ(S().assistant.groups[1].id, 125);
    EXPECT_EQ(S().assistant.groups[1].craft_flag, 0);
}

// On either list a removed group's keys are emptied and the keys of the later
// groups follow them, on every page of the strip; keys into the other list and
// item keys stay.
TEST_F(SkillTableRecordTest, KeysFollowTheirGroupsOnBothLists) {
    struct Case {
        const char* name;
        bool assistant;
    };
    for (const Case& c : {Case{"sect list", false}, Case{"assistant list", true}}) {
        SCOPED_TRACE(c.name);
        Feed(RecordBuilder::Short(83).U16(0));
        for (auto& k : S().key_slots) k = MenuSkill::KeySlot{};
        for (int g = 1; g <= 4; ++g) c.assistant ? AssistantGroup(200 + g) : SectGroup(200 + g);
        for (int g = 1; g <= 4; ++g) Skill((200 + g) * 10, 1);
        const int own = c.assistant ? 2 : 0, other = c.assistant ? 0 : 2;
        auto bind = [](int slot, int type, int group) {
            MenuSkill::KeySlot& k = S().key_slots[slot];
            k.id = 5000 + slot;
            k.type = type;
            k.pos = group * 100 + 1;
        };
        bind(0, own, 1);    // the group that goes
        bind(1, own, 2);    // a later group
        bind(25, own, 3);   // a later group, on the third page
        bind(2, own, 0);    // an earlier group
        bind(3, other, 2);  // the other list
        S().key_slots[4].item_icon = 9;
        S().key_slots[4].pos = 250;
        if (c.assistant) S().assistant.groups[2].craft_flag = 1;
        const MenuSkill::SkillEntry* before = S().KeySlotSkill(S().key_slots[1]);
        ASSERT_NE(before, nullptr);
        const int skill = before->id;
        Feed(RecordBuilder::Short(83).U16(0xFFFF).U16(202));
        const auto& list = c.assistant ? S().assistant : S().sect;
        EXPECT_EQ(list.groups[1].id, 203);
        EXPECT_EQ(S().key_slots[0].pos, 0);
        EXPECT_EQ(S().key_slots[0].id, 0);
        EXPECT_EQ(S().key_slots[1].pos, 101);
        EXPECT_EQ(S().key_slots[25].pos, 201);
        EXPECT_EQ(S().key_slots[2].pos, 1);
        EXPECT_EQ(S().key_slots[3].pos, 201);
        EXPECT_EQ(S().key_slots[4].pos, 250);
        // The key still names the same skill.
        const MenuSkill::SkillEntry* after = S().KeySlotSkill(S().key_slots[1]);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->id, skill);
        if (c.assistant) {
            EXPECT_EQ(list.groups[1].craft_flag, 1);
            EXPECT_EQ(list.groups[2].craft_flag, 0);
        }
    }
}

TEST_F(SkillTableRecordTest, ScrollRangeCountsListedGroups) {
    for (int g = 0; g < 8; ++g) SectGroup(100 + g);
    EXPECT_EQ(S().scroll_lines[0], 1);
    SectGroup(200);
    EXPECT_EQ(S().scroll_lines[0], 2);
    EXPECT_EQ(S().sect.top, 8);
}

TEST_F(SkillTableRecordTest, NamesAreCutWholeAndTruncatedRecordsAreDropped) {
    SectGroup(123);
    std::string name;
    for (int i = 0; i < 10; ++i) name += "火";  // three bytes each
    Skill(1234, 1, 0, 0, name.c_str());
    EXPECT_EQ(std::strlen(S().sect.groups[0].skills[0].name), 18u);
    // Records cut before their fields end: nothing is made or removed.
    FeedTight(RecordBuilder::Short(80).U16(1235).U8(1));
    FeedTight(RecordBuilder::Short(80).U16(0xFFFF));
    FeedTight(RecordBuilder::Short(80).U16(0xFFFF).U8(0xD2));
    FeedTight(RecordBuilder::Short(83).U8(7));
    FeedTight(RecordBuilder::Short(83).U16(0xFFFF).U8(123));
    FeedTight(RecordBuilder::Short(85).U8(9));
    FeedTight(RecordBuilder::Short(80));
    FeedTight(RecordBuilder::Short(165).U8(5));
    EXPECT_EQ(SkillIds(S().sect.groups[0]), std::vector<int>{1234});
    EXPECT_EQ(S().sect.groups[0].id, 123);
    EXPECT_EQ(S().assistant.groups[0].id, 0);
    // A full list ignores further groups.
    for (int g = 1; g < MenuSkill::kGroups + 3; ++g) SectGroup(1000 + g);
    EXPECT_EQ(S().sect.groups[MenuSkill::kGroups - 1].id, 1000 + MenuSkill::kGroups - 1);
}

TEST_F(SkillTableRecordTest, KeySlotMovesTellTheServer) {
    MenuSkill::KeySlot& a = S().key_slots[0];
    a.id = 1234;
    a.pos = 101;
    a.type = 2;
    Sent();
    S().MoveHotkey(0, 5);
    EXPECT_EQ(Sent(), (Lines{"key 1 0\r\n", "key 6 1234\r\n"}));
    EXPECT_EQ(S().key_slots[5].id, 1234);
    EXPECT_EQ(S().key_slots[5].type, 2);
    EXPECT_TRUE(S().key_slots[0].Empty());
    // A swap with an item slot keeps the whole name.
    std::string longName(60, 'h');
    std::strcpy(S().key_slots[9].item_name, longName.c_str());
    S().key_slots[9].item_icon = 4;
    S().key_slots[9].pos = 12;
    S().MoveHotkey(5, 9);
    EXPECT_EQ(Sent(), (Lines{"key 10 1234\r\n", "key 6 " + longName + "\r\n"}));
    EXPECT_EQ(S().key_slots[9].type, 2);
    EXPECT_EQ(S().key_slots[5].type, 0);
    EXPECT_STREQ(S().key_slots[5].item_name, longName.c_str());
    S().MoveHotkey(5, 5);
    S().MoveHotkey(20, 21);
    S().MoveHotkey(-1, 3);
    S().MoveHotkey(3, 40);
    EXPECT_TRUE(Sent().empty());
    S().RemapItemHotkeys(12, 30);
    EXPECT_EQ(S().key_slots[5].pos, 30);
    S().ClearHotkey(5);
    S().ClearHotkey(40);
    EXPECT_EQ(Sent(), Lines{"key 6 0\r\n"});
}

TEST_F(SkillTableRecordTest, OpenEmptiesTablesButKeepsSetDescriptions) {
    SectGroup(123);
    Skill(1234, 1);
    Feed(RecordBuilder::Short(165).U8(5).I8(1).U16(7).I8(4).Raw("Camp").Raw("Rest"));
    S().key_slots[2].id = 1234;
    S().Open(0);
    EXPECT_EQ(S().sect.groups[0].id, 0);
    EXPECT_EQ(S().sect.groups[0].skills[0].id, 0);
    EXPECT_STREQ(S().sets[0].name, "");
    EXPECT_STREQ(S().sets[0].desc, "Rest");
    EXPECT_TRUE(S().key_slots[2].Empty());
}

// The shortcut bar's slots and the key strip's keys name skills, not places of
// the tables: when an earlier skill of their group, an earlier group or their
// own group goes, a key press still sends its own skill with its own target
// kind, or nothing once the skill is gone; a removed action's keys never pass
// to the action that takes its entry next.
TEST_F(SkillTableRecordTest, BarAndStripKeysFollowTheirSkillsThroughRemovals) {
    constexpr int kBare = 1, kBare2 = 11;  // "pf %d" and "pf2 %d"
    constexpr int kF1 = 112;
    struct Case {
        const char* name;
        RecordBuilder removal;
        Lines after;  // Q, W, E and R of the bar, then F1, F2 and F3 of the strip
    };
    const Case cases[] = {
        {"an earlier skill of the group removed",
         std::move(RecordBuilder::Short(80).U16(0xFFFF).U16(1020)),
         {"pf2 1021\r\n", "pf2 1030\r\n", "pf2 7\r\n", "pf2 1021\r\n", "pf2 1030\r\n"}},
        {"an earlier group removed",
         std::move(RecordBuilder::Short(83).U16(0xFFFF).U16(101)),
         {"pf2 1021\r\n", "pf2 1030\r\n", "pf 1020\r\n", "pf2 7\r\n", "pf2 1021\r\n", "pf2 1030\r\n", "pf 1020\r\n"}},
        {"the skills' own group removed",
         std::move(RecordBuilder::Short(83).U16(0xFFFF).U16(102)),
         {"pf2 1030\r\n", "pf2 7\r\n", "pf2 1030\r\n"}},
        {"an action removed and another taking its entry",
         std::move(RecordBuilder::Short(80).U16(0xFFFF).U16(7)),
         {"pf2 1021\r\n", "pf2 1030\r\n", "pf 1020\r\n", "pf2 1021\r\n", "pf2 1030\r\n", "pf 1020\r\n"}},
    };
    g_game->Show(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        S().Open(0);
        g_game->shortcut_bar.Reset();
        for (int g : {101, 102, 103}) SectGroup(g);
        for (int id : {1010, 1020, 1021, 1022, 1030}) Skill(id, id == 1021 || id == 1030 ? kBare2 : kBare);
        ASSERT_EQ(SkillIds(S().sect.groups[1]), (std::vector<int>{1020, 1021, 1022}));
        Skill(6, kBare, 0, 0, "stand");  // entry 0 follows a team member
        Skill(7, kBare2, 0, 0, "sit");
        int key = 41;
        for (const char* bound : {"1021", "1030", "1020", "7"})
            Feed(RecordBuilder::Short(75).U8(uint8_t(key++)).Raw(bound));
        key = 1;
        for (const char* bound : {"1021", "1030", "1020"}) Feed(RecordBuilder::Short(75).U8(uint8_t(key++)).Raw(bound));
        Sent();
        Feed(c.removal);
        Skill(8, kBare2, 0, 0, "wave");  // a new action takes the first free entry
        for (int vk : {int('Q'), int('W'), int('E'), int('R'), kF1, kF1 + 1, kF1 + 2}) g_game->OnKeyDown(vk, 0);
        EXPECT_EQ(Sent(), c.after);
    }
}

}  // namespace
