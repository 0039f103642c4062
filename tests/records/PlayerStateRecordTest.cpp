// Player state, status effect and scene records fed through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>

#include "records/PlayerStateMsg.h"
#include "records/RecordFixture.h"
#include "scene/PictureCaches.h"
#include "scene/TeamModel.h"
#include "scene/WalkDriver.h"
#include "windows/info/MenuBfList.h"

namespace {

class PlayerStateRecordTest : public RecordFixture {
protected:
    void SetUp() override {
        RecordFixture::SetUp();
        g_hero->id = 1;
        g_hero->real_id = 1001;
    }
    static RecordBuilder StatusList(uint8_t type, std::initializer_list<std::pair<int16_t, int16_t>> e) {
        auto b = RecordBuilder::Short(type);
        for (auto [id, v] : e) b.I16(id).I16(v);
        return b.U8(7);  // F, the last byte
    }
};

TEST_F(PlayerStateRecordTest, HeroStatusListAddsUpdatesAndRemoves) {
    Feed(StatusList(129, {{501, 30}, {502, 5}}));
    ASSERT_EQ(g_hero->status_count, 2);
    EXPECT_EQ(g_hero->statuses[0].duration, 30);
    EXPECT_EQ(g_hero->statuses[0].top_row, 7);
    Feed(StatusList(180, {{502, 9}}));
    EXPECT_EQ(g_hero->statuses[1].duration, 9);
    EXPECT_EQ(g_hero->statuses[1].in_minutes, 1);
    EXPECT_EQ(g_hero->statuses[0].in_minutes, 0);
    Feed(StatusList(129, {{501, 0}}));
    ASSERT_EQ(g_hero->status_count, 1);
    EXPECT_EQ(g_hero->statuses[0].duration, 9);
    Feed(RecordBuilder::Short(130).I16(502).Raw("burning"));
    EXPECT_STREQ(g_hero->statuses[0].text, "burning");
}

TEST_F(PlayerStateRecordTest, BusyWithValueZeroAddsNoEffect) {
    g_playerStateHooks.perform_slot = [](int32_t) { return 4; };
    Feed(StatusList(129, {{9002, 0}}));
    for (int32_t m : g_hero->magic) EXPECT_EQ(m, 0);
    Feed(StatusList(129, {{9002, 1}}));
    EXPECT_EQ(g_hero->iBusy, 1);
    EXPECT_EQ(g_hero->magic[0], 4);
    EXPECT_EQ(g_hero->mcount[0], 10);
    g_playerStateHooks.perform_slot = nullptr;
}

TEST_F(PlayerStateRecordTest, FullIconTableTellsOnceAndStops) {
    for (int i = 0; i < kStatusIconCount; ++i) g_statusIconIds[i] = 10000 + i;
    Feed(StatusList(129, {{600, 1}, {601, 1}}));
    EXPECT_EQ(g_hero->status_count, 0);
    int told = 0;
    for (const auto& l : ChatLines()) told += l.find(kStatusTableFullText) != std::string::npos;
    EXPECT_EQ(told, 1);
}

TEST_F(PlayerStateRecordTest, PersonStatusListRemovalOfAnAbsentStatusChangesNothing) {
    Person* p = AddPerson(0, 50, 5050);
    Feed(RecordBuilder::Short(131).I32(50).I16(700).I16(701).U8(3).U8(1));
    ASSERT_EQ(p->status_count, 2);
    EXPECT_EQ(p->statuses[1].duration, 3);
    Feed(RecordBuilder::Short(131).I32(50).I16(999).U8(0).U8(1));
    EXPECT_EQ(p->status_count, 2);
    Feed(RecordBuilder::Short(131).I32(50).I16(700).U8(0).U8(1));
    ASSERT_EQ(p->status_count, 1);
    Feed(RecordBuilder::Short(132).I32(50).I16(701).Raw("hot"));
    EXPECT_STREQ(p->statuses[0].text, "hot");
}

// The role's VIP value is a whole int: any value but 0 is VIP, 256 included.
TEST_F(PlayerStateRecordTest, TheVipValueIsReadWhole) {
    struct Case {
        int32_t value;
        bool vip;
    } cases[] = {{0, false}, {1, true}, {255, true}, {256, true}, {0x10000, true}, {-1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        Feed(RecordBuilder::Short(162).U8(4).I32(c.value));
        EXPECT_EQ(g_roleAttr->vip_flag != 0, c.vip);
        EXPECT_EQ(g_roleAttr->vip_flag, c.value);
    }
}

TEST_F(PlayerStateRecordTest, EffectActionCodeWrapsAndGroupColour) {
    int code = -1;
    g_playerStateHooks.push_action = [&](Person*, int c, int, int, const uint16_t*) { code = c; };
    Feed(RecordBuilder::Short(135).I32(1).PadTo(18).U8(250).U8(0));
    EXPECT_EQ(code, 14);
    g_playerStateHooks.push_action = nullptr;
    Person* other = AddPerson(1, 60, 6060);
    std::strcpy(g_roleAttr->group_name, "－－");
    Feed(RecordBuilder::Short(162).U8(13).I32(1001).Text("guild", 10));
    EXPECT_EQ(g_hero->name_color, 0x0000FF);
    EXPECT_EQ(other->name_color, 0);
    std::strcpy(g_roleAttr->group_name, "guild  ");
    Feed(RecordBuilder::Short(162).U8(13).I32(6060).Text("guild", 10));
    EXPECT_EQ(other->name_color, 0x3259C8);
}

TEST_F(PlayerStateRecordTest, BannerSplitsAtTheBarAndTextsAreBounded) {
    Feed(RecordBuilder::Short(165).U8(1).Raw("top|bottom"));
    EXPECT_EQ(Screen().banner_lines.line[0], "top");
    EXPECT_EQ(Screen().banner_lines.line[1], "bottom");
    Feed(RecordBuilder::Short(165).U8(1).Raw("one"));
    EXPECT_EQ(Screen().banner_lines.line[0], "one");
    EXPECT_EQ(Screen().banner_lines.line[1], "");
    Feed(RecordBuilder::Long(57).U32(0).Raw(std::string(5000, 'h')));
    EXPECT_EQ(std::strlen(Screen().hover_text), GameScreenState::kHoverTextSize - 1);
    Feed(RecordBuilder::Long(39).Raw(std::string(3000, 'm')));
    EXPECT_EQ(std::strlen(Screen().map_title), GameScreenState::kMapTitleSize - 1);
}

TEST_F(PlayerStateRecordTest, SimpleStateRecords) {
    Person* other = AddPerson(2, 70, 7070);
    Screen().autohunt_on = 1;
    Feed(RecordBuilder::Short(33).Raw("您携带的东西太多了，"));
    Feed(RecordBuilder::Short(33).Raw("something else"));
    EXPECT_EQ(Screen().overload_count, 1);
    Feed(RecordBuilder::Short(102).I32(70).U32(0x123456));
    EXPECT_EQ(other->name_colored, 1);
    EXPECT_EQ(other->name_color, 0x123456);
    other->is_player = 2;
    Feed(RecordBuilder::Short(102).I32(70).U32(0x654321));
    EXPECT_EQ(other->name_color, 0x123456);
    AddPerson(3, -1, 8080);  // a free entry that kept its real id
    Feed(RecordBuilder::Short(107).I32(8080));
    EXPECT_EQ(g_roleAttr->target_on, 0);
    Feed(RecordBuilder::Short(107).I32(7070));
    EXPECT_EQ(g_roleAttr->target_on, 1);
    EXPECT_EQ(g_roleAttr->target_id, 70);
    EXPECT_EQ(g_roleAttr->target_person, other);
    Feed(RecordBuilder::Short(179).U8(1).I32(-8));
    EXPECT_EQ(g_roleAttr->aux_value, -8);
    Feed(RecordBuilder::Short(162).U8(6).I32(7070).U8(4));
    EXPECT_EQ(other->icon_level, 4);
    Feed(RecordBuilder::Short(162).U8(10).U8(3));
    EXPECT_EQ(g_hero->icon_level, 3);
    EXPECT_EQ(Screen().vip_changed, 1);
    Feed(RecordBuilder::Short(165).U8(3).U8(1));
    EXPECT_EQ(Screen().follow_on, 1);
    g_roleAttr->follow_id = 5;
    Feed(RecordBuilder::Short(165).U8(3).U8(0));
    EXPECT_EQ(Screen().follow_on, 0);
    EXPECT_EQ(g_roleAttr->follow_id, 0);
    Feed(RecordBuilder::Short(88));
    EXPECT_EQ(g_hero->id, -1);
}

// The team's follow record makes the walk driver walk after the leader; a
// record for another leader, or following switched off, stops it.
TEST_F(PlayerStateRecordTest, FollowingTheLeaderReachesTheWalkDriver) {
    Person* leader = AddPerson(4, 90, 9090);
    g_hero->real_id = 1234;
    g_hero->action = 1;
    W().team = std::make_unique<TeamModel>();
    W().team->member_ids[0] = 9090;
    const auto follow = [](int32_t id) { Feed(RecordBuilder::Short(165).U8(2).I32(id).I32(0).I32(0)); };
    Feed(RecordBuilder::Short(165).U8(3).U8(1));
    follow(9090);
    EXPECT_EQ(g_walkDriver.follow_person, leader);
    EXPECT_EQ(g_walkDriver.follow_id, 9090);
    EXPECT_EQ(g_roleAttr->follow_id, 9090);
    EXPECT_EQ(g_roleAttr->target_person, leader);
    follow(7777);
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_EQ(g_roleAttr->follow_id, 0);
    follow(9090);
    EXPECT_EQ(g_walkDriver.follow_id, 9090);
    Feed(RecordBuilder::Short(165).U8(3).U8(0));
    EXPECT_EQ(g_walkDriver.follow_id, 0);
    EXPECT_EQ(g_roleAttr->follow_id, 0);
    g_walkDriver.Reset();
}

TEST_F(PlayerStateRecordTest, RushesAndBattlefield) {
    std::vector<RushArgs> rushes;
    g_playerStateHooks.launch_rush = [&](const RushArgs& a) { rushes.push_back(a); };
    g_hero->x = 11;
    g_hero->y = 12;
    Feed(RecordBuilder::Short(138).I32(70).PadTo(10).U16(1).U16(2).I32(1).PadTo(21).U8(3));
    ASSERT_EQ(rushes.size(), 1u);
    EXPECT_EQ(rushes[0].end_x, 11);
    EXPECT_EQ(rushes[0].k, 1);
    Feed(RecordBuilder::Short(139).I32(70).PadTo(14).U16(40).U16(41).PadTo(26));
    ASSERT_EQ(rushes.size(), 2u);
    EXPECT_EQ(rushes[1].end_x, 40);
    EXPECT_EQ(rushes[1].end_y, 41);
    g_playerStateHooks.launch_rush = nullptr;
    Feed(RecordBuilder::Long(165).U8(6).U8(0x51));
    EXPECT_TRUE(W().bf_list->IsShown());
    EXPECT_EQ(W().bf_list->n1, 0x51);
    Feed(RecordBuilder::Long(165).U8(1).Raw("no banner from the long form"));
    EXPECT_EQ(Screen().banner_lines.line[0], "");
}

TEST_F(PlayerStateRecordTest, BrokenRecordsAreDroppedWithoutACrash) {
    AddPerson(0, 50, 5050);
    FeedBrokenRecords({33, 39, 57, 68, 88, 102, 107, 129, 130, 131, 132, 135, 137, 138, 139, 162, 163, 165, 179, 180});
}

}  // namespace
