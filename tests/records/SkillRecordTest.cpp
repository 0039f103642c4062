// Skill, pet and crafting records fed through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>

#include "records/RecordFixture.h"
#include "records/SkillMsg.h"
#include "ui/EditBox.h"
#include "windows/character/MenuCompoundWnd.h"
#include "windows/character/MenuDecompoundWnd.h"
#include "windows/character/MenuEquipProficiency.h"
#include "windows/character/MenuLearn.h"
#include "windows/character/MenuLook.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"
#include "windows/character/MenuSkill.h"
#include "windows/trade/MenuItemWnd.h"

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
    W().learn->skills[7][1].id = 1000;
    Feed(RecordBuilder::Short(55).I16(1000).Raw("combat"));
    EXPECT_STREQ(W().learn->skills[7][1].desc, "combat");
    EXPECT_STREQ(s.sect.groups[3].skills[2].desc, "combat");
}

TEST_F(SkillRecordTest, TeacherOfferAndProficiency) {
    Feed(RecordBuilder::Short(115).U8(0).U8(0).U32(0x5a).I16(25).I16(3));
    EXPECT_TRUE(W().learn->teacher);
    EXPECT_EQ(W().learn->teacher_id, 0x5au);
    EXPECT_STREQ(W().learn->amount_box->text, "25");
    EXPECT_TRUE(W().learn->IsShown());
    Feed(RecordBuilder::Short(37).U8(0).U8(80));
    EXPECT_EQ(W().equip_proficiency->rate, 80);
    EXPECT_FALSE(W().equip_proficiency->IsShown());
}

TEST_F(SkillRecordTest, LearningWindowDescriptionsStopAtTheEndOfTheOffers) {
    Feed(RecordBuilder::Short(80));
    MenuLearn& l = *W().learn;
    l.offers[0].id = 1300;
    l.offers[1].id = 1301;
    l.offers[3].id = 1303;  // after the 0 that ends the list
    Feed(RecordBuilder::Short(53).I16(1301).Raw("first"));
    Feed(RecordBuilder::Short(54).I16(1301).Raw("second"));
    EXPECT_STREQ(l.offers[1].group_desc, "first");
    EXPECT_STREQ(l.offers[1].desc, "second");
    Feed(RecordBuilder::Short(54).I16(1303).Raw("hidden"));
    EXPECT_STREQ(l.offers[3].desc, "");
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

    Feed(RecordBuilder::Short(44).U8(1));  // too short to name a companion
    ASSERT_NE(W().pet_cmd, nullptr);
    EXPECT_FALSE(W().pet_cmd->IsShown());
    Feed(RecordBuilder::Short(44).U8(1).I32(0x21).Raw("Rex"));
    EXPECT_TRUE(W().pet_cmd->IsShown());
    Feed(RecordBuilder::Short(83).I16(5).U16(1).I32(0).Raw("g"));
    EXPECT_EQ(W().skill->sect.groups[0].id, 5);
    Feed(RecordBuilder::Short(83).I16(0));
    EXPECT_EQ(W().skill->sect.groups[0].id, 0);
    Feed(RecordBuilder::Short(85).I16(7).U16(1).I32(0).Raw("a"));
    EXPECT_EQ(W().skill->assistant.groups[0].id, 7);
    Feed(RecordBuilder::Short(86).Raw("look"));
    EXPECT_EQ(W().look->entries[7].icon, 0x6F6F);  // subtype 'l': the eighth worn item
    Feed(RecordBuilder::Short(161).U8(1).U32(0x2a).I32(0).Zeros(4 * 25).U8(0).Text("pet", 19));
    ASSERT_TRUE(W().person);
    EXPECT_EQ(W().person->OwnPetCount(), 1);
    EXPECT_EQ(W().person->pets[0].id, 0x2au);
    Feed(RecordBuilder::Short(96).U8(1).U16(5).U16(2).I32(0).Text("craft"));
    EXPECT_FALSE(W().decompound);
    ASSERT_TRUE(W().compound);
    EXPECT_NE(W().compound->FindCraft(5), nullptr);
    W().item_wnd.reset();
    Feed(RecordBuilder::Long(96).U8(10).I32(0x1234));
    EXPECT_TRUE(W().decompound->IsShown());
    // The item to take apart comes from the bag, which opens with the window,
    // the window beside it: neither covers the other.
    ASSERT_TRUE(W().item_wnd);
    EXPECT_TRUE(W().item_wnd->IsShown());
    const MenuWindow &bench = *W().decompound, &bag = *W().item_wnd;
    EXPECT_TRUE(bench.x + bench.w <= bag.x || bag.x + bag.w <= bench.x)
        << "the bench at " << bench.x << ".." << bench.x + bench.w << ", the bag at " << bag.x << ".." << bag.x + bag.w;
    EXPECT_GE(bench.x, 0);
    EXPECT_EQ(W().decompound->target_id, 0x1234);  // the moved view: the same offsets as the short form
}

TEST_F(SkillRecordTest, BrokenRecordsAreDroppedWithoutACrash) {
    Feed(RecordBuilder::Short(80));
    W().learn->teacher = true;  // offers up to the end of the list
    for (auto& o : W().learn->offers) o.id = 1;
    FeedBrokenRecords({37, 44, 53, 54, 55, 75, 80, 83, 85, 86, 96, 115, 161});
}

}  // namespace
