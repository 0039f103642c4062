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
    s.sect.groups[1].id = 1200;
    s.sect.groups[1].skills[0].id = 1201;
    s.sect.groups[1].skills[0].icon = 3;
    std::strcpy(s.sect.groups[1].skills[0].desc, "kept?");
    s.sect.groups[1].skills[1].id = 1202;
    std::strcpy(s.sect.groups[1].skills[1].desc, "stays");
    s.assistant.groups[0].id = 1200;
    Sent();
    Feed(RecordBuilder::Short(53).I16(1200));
    EXPECT_EQ(Sent(), std::vector<std::string>{"desc skl 1200\r\n"});
    EXPECT_STREQ(s.sect.groups[1].skills[0].desc, "");
    EXPECT_STREQ(s.sect.groups[1].skills[1].desc, "stays");
    Feed(RecordBuilder::Short(53).I16(1200).Raw("both tables"));
    EXPECT_STREQ(s.sect.groups[1].desc, "both tables");
    EXPECT_STREQ(s.assistant.groups[0].desc, "both tables");
    EXPECT_TRUE(Sent().empty());
}

TEST_F(SkillRecordTest, LevelTextOfLifeSkillsAndCombatSkills) {
    Feed(RecordBuilder::Short(83).I16(0));
    MenuSkill& s = *W().skill;
    s.actions[2].id = 999;
    s.sect.groups[0].skills[5].id = 999;
    s.sect.groups[3].skills[2].id = 1000;
    Feed(RecordBuilder::Short(55).I16(999).Raw("life"));
    EXPECT_STREQ(s.actions[2].desc, "life");
    EXPECT_STREQ(s.sect.groups[0].skills[5].desc, "");
    Feed(RecordBuilder::Short(80));  // makes the learning window
    W().learn->levels[7][1].id = 1000;
    Feed(RecordBuilder::Short(55).I16(1000).Raw("combat"));
    EXPECT_STREQ(W().learn->levels[7][1].text, "combat");
    EXPECT_STREQ(s.sect.groups[3].skills[2].desc, "combat");
}

TEST_F(SkillRecordTest, TeacherOfferAndProficiency) {
    Feed(RecordBuilder::Short(115).U8(0).U8(0).Raw("teacher"));
    EXPECT_STREQ(W().learn->inbox.op, "OpenForTeacher");
    EXPECT_EQ(W().learn->inbox.bytes[0], 't');
    Feed(RecordBuilder::Short(37).U8(0).U8(80));
    EXPECT_EQ(W().equip_proficiency->rate, 80);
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
    Feed(RecordBuilder::Short(83).I16(5).U16(1).I32(0).Raw("g"));
    EXPECT_EQ(W().skill->sect.groups[0].id, 5);
    Feed(RecordBuilder::Short(83).I16(0));
    EXPECT_EQ(W().skill->sect.groups[0].id, 0);
    Feed(RecordBuilder::Short(85).I16(7).U16(1).I32(0).Raw("a"));
    EXPECT_EQ(W().skill->assistant.groups[0].id, 7);
    Feed(RecordBuilder::Short(86).Raw("look"));
    EXPECT_EQ(W().look->entries[7].icon, 0x6F6F);  // subtype 'l': the eighth worn item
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
