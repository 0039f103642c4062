// Skill, pet and crafting records fed through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>

#include "records/RecordFixture.h"
#include "records/SkillMsg.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuDecompoundWnd.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"

namespace {

class SkillRecordTest : public RecordFixture {};

TEST_F(SkillRecordTest, EmptySkillDescriptionAsksForItAndForgetsLevelTexts) {
    Feed(RecordBuilder::Short(83).I16(0));  // makes the skill window
    MenuSkill& s = *W().skill;
    s.table_a[1].id = 1200;
    s.table_a[1].levels[0] = {1201, 3, "kept?"};
    s.table_a[1].levels[1] = {1202, 0, "stays"};
    s.table_b[0].id = 1200;
    Sent();
    Feed(RecordBuilder::Short(53).I16(1200));
    EXPECT_EQ(Sent(), std::vector<std::string>{"desc skl 1200\r\n"});
    EXPECT_STREQ(s.table_a[1].levels[0].text, "");
    EXPECT_STREQ(s.table_a[1].levels[1].text, "stays");
    Feed(RecordBuilder::Short(53).I16(1200).Raw("both tables"));
    EXPECT_STREQ(s.table_a[1].desc, "both tables");
    EXPECT_STREQ(s.table_b[0].desc, "both tables");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillRecordTest, LevelTextOfLifeSkillsAndCombatSkills) {
    Feed(RecordBuilder::Short(83).I16(0));
    MenuSkill& s = *W().skill;
    s.life_skills[2].id = 999;
    s.table_a[0].levels[5].id = 999;
    s.table_a[3].levels[2].id = 1000;
    Feed(RecordBuilder::Short(55).I16(999).Raw("life"));
    EXPECT_STREQ(s.life_skills[2].text, "life");
    EXPECT_STREQ(s.table_a[0].levels[5].text, "");
    Feed(RecordBuilder::Short(80));  // makes the learning window
    W().learn->levels[7][1].id = 1000;
    Feed(RecordBuilder::Short(55).I16(1000).Raw("combat"));
    EXPECT_STREQ(W().learn->levels[7][1].text, "combat");
    EXPECT_STREQ(s.table_a[3].levels[2].text, "combat");
}

TEST_F(SkillRecordTest, TeacherOfferAndProficiency) {
    Feed(RecordBuilder::Short(115).U8(0).U8(0).Raw("teacher"));
    EXPECT_STREQ(W().learn->inbox.op, "OpenForTeacher");
    EXPECT_EQ(W().learn->inbox.bytes[0], 't');
    Feed(RecordBuilder::Short(37).U8(0).U8(80));
    EXPECT_EQ(W().equip_proficiency->rate_percent, 80);
    EXPECT_FALSE(W().equip_proficiency->IsShown());
}

TEST_F(SkillRecordTest, LearningWindowDescriptionsStopAtTheEndOfTheOffers) {
    Feed(RecordBuilder::Short(80));
    MenuLearn& l = *W().learn;
    l.offer_ids[0] = 1300;
    l.offer_ids[1] = 1301;
    l.offer_ids[3] = 1303;  // after the 0 that ends the list
    Feed(RecordBuilder::Short(53).I16(1301).Raw("first"));
    Feed(RecordBuilder::Short(54).I16(1301).Raw("second"));
    EXPECT_STREQ(l.first_desc[1], "first");
    EXPECT_STREQ(l.second_desc[1], "second");
    Feed(RecordBuilder::Short(54).I16(1303).Raw("hidden"));
    EXPECT_STREQ(l.second_desc[3], "");
}

TEST_F(SkillRecordTest, RecordsReachTheirWindows) {
    int boundKey = -1;
    std::string boundText;
    g_keyBindingHook = [&](int key, const char* text) {
        boundKey = key;
        boundText = text;
    };
    Feed(RecordBuilder::Short(75).U8(6).Raw("F6 text"));
    EXPECT_EQ(boundKey, 6);
    EXPECT_EQ(boundText, "F6 text");
    g_keyBindingHook = nullptr;

    Feed(RecordBuilder::Short(44).U8(1));
    EXPECT_EQ(W().pet_cmd->sync_count, 1);
    Feed(RecordBuilder::Short(83).I16(5));
    EXPECT_STREQ(W().skill->inbox.op, "UpdateSkillGroup");
    Feed(RecordBuilder::Short(83).I16(0));
    EXPECT_EQ(W().skill->clear_count, 1);
    Feed(RecordBuilder::Short(85).U8(1));
    EXPECT_STREQ(W().skill->inbox.op, "AddSkillGroup");
    Feed(RecordBuilder::Short(86).Raw("look"));
    EXPECT_EQ(W().look->inbox.bytes[0], 'l');
    Feed(RecordBuilder::Short(161).U8(3));
    EXPECT_STREQ(W().person->inbox.op, "OnPetMessage");
    Feed(RecordBuilder::Short(96).U8(1));
    EXPECT_FALSE(W().decompound);
    Feed(RecordBuilder::Long(96).U8(10));
    EXPECT_TRUE(W().decompound->IsShown());
    EXPECT_EQ(W().decompound->inbox.bytes[1], 96);  // the moved view: byte 1 the type
    EXPECT_EQ(W().compound->inbox.calls, 2);
}

TEST_F(SkillRecordTest, BrokenRecordsAreDroppedWithoutACrash) {
    Feed(RecordBuilder::Short(80));
    W().learn->offer_ids[0] = 1;  // offers up to the end of the list
    for (auto& id : W().learn->offer_ids) id = 1;
    FeedBrokenRecords({37, 44, 53, 54, 55, 75, 80, 83, 85, 86, 96, 115, 161});
}

}  // namespace
