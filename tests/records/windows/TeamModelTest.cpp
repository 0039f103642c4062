// The team model as the team records (84) and member texts (56) fill it through
// the dispatcher: the slots, the leader and follow state and the in-team flag.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "records/RecordFeed.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "windows/social/TeamModelFixture.h"
#include "windows/trade/MenuDistribute.h"
#include "windows/trade/MenuThrowSice.h"

namespace {

using record_feed::Feed;

using Ids = TeamModelFixtureOn<GlobalsFixture>::Ids;

RecordBuilder Team(int sub, int32_t id) { return RecordBuilder::Short(84).U8(uint8_t(sub)).I32(id); }
RecordBuilder Joined(int sub, int32_t id, const char* name, int level = 10, int32_t portrait = 3) {
    return Team(sub, id).I32(portrait).U8(uint8_t(level)).Text(name, 19);
}

class TeamModelTest : public TeamModelFixtureOn<GlobalsFixture> {};

TEST_F(TeamModelTest, SlotMovesOfTheMemberRecords) {
    struct Case {
        const char* name;
        Ids before;
        RecordBuilder record;
        Ids after;
    };
    const Case cases[] = {
        {"new leader into an empty slot 0, members stay", {0, 11, 12, 13}, Joined(1, 20, "lead"), {20, 11, 12, 13}},
        {"leader record for slot 2 swaps with the old leader", {10, 11, 12, 13}, Joined(1, 12, "x"), {12, 11, 10, 13}},
        {"leader record for slot 2 with slot 0 empty closes the hole",
         {0, 11, 12, 13},
         Joined(1, 12, "x"),
         {12, 11, 13}},
        {"a new leader drops the one before", {10, 11}, Joined(1, 20, "lead"), {20, 11}},
        {"the leader leaving empties slot 0 only", {10, 11, 12}, Team(0, 10), {0, 11, 12}},
        {"a member leaving moves the later ones up", {10, 11, 12, 13, 14, 15}, Team(0, 13), {10, 11, 12, 14, 15}},
        {"the last slot leaving",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         Team(0, 12),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {"an unknown id leaving", {10, 11}, Team(0, 99), {10, 11}},
        {"an added member takes the first free slot from 1", {0, 11, 0, 13}, Joined(2, 30, "new"), {0, 11, 30, 13}},
        {"an added member already leading changes nothing", {10, 11}, Joined(2, 10, "again"), {10, 11}},
        {"no free slot drops the member",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12},
         Joined(2, 40, "late"),
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"a leader record for id 0 takes no empty slot", {10, 0, 12}, Joined(1, 0, "none"), {10, 0, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetIds(c.before);
        Feed(c.record);
        EXPECT_EQ(GetIds(), c.after);
    }
}

TEST_F(TeamModelTest, AMovedMemberKeepsItsFields) {
    SetIds({10, 11, 12});
    T().members[2].life = 77;
    std::snprintf(T().member_texts[2], TeamModel::kTextSize, "%s", "note");
    Feed(Team(0, 11));
    EXPECT_EQ(T().member_ids[1], 12);
    EXPECT_STREQ(T().members[1].name, "m12");
    EXPECT_EQ(T().members[1].life, 77);
    EXPECT_STREQ(T().member_texts[1], "note");
    EXPECT_EQ(T().members[2].life, 0);
    EXPECT_STREQ(T().member_texts[2], "");
}

TEST_F(TeamModelTest, ANewLeaderIsWrittenMarkedAndTheTeamForms) {
    Person* p = AddPerson(3, 70, 20);
    p->is_player = 1;
    Feed(Joined(1, 20, "Ann", 42, 10007));
    EXPECT_EQ(T().member_ids[0], 20);
    EXPECT_STREQ(T().members[0].name, "Ann");
    EXPECT_EQ(T().members[0].level, 42);
    EXPECT_EQ(T().members[0].portrait, 10007);
    EXPECT_EQ(p->is_player, 2);
    EXPECT_EQ(g_game->in_team, 1);
    // A 19-byte name is kept whole.
    Feed(Joined(2, 21, "abcdefghijklmnopqrs"));
    EXPECT_STREQ(T().members[1].name, "abcdefghijklmnopqrs");
}

TEST_F(TeamModelTest, LeaderAndFollowState) {
    SetIds({10, 11});
    Screen().follow_on = 1;
    Feed(Joined(1, kOwn, "me"));
    EXPECT_EQ(g_roleAttr->team_leader, 1);
    EXPECT_EQ(Screen().follow_on, 0);
    // Another leader: the flag goes; a player who follows loses the target.
    Screen().follow_on = 1;
    g_roleAttr->follow_id = 10;
    Feed(Joined(1, 11, "other"));
    EXPECT_EQ(g_roleAttr->team_leader, 0);
    EXPECT_EQ(g_roleAttr->follow_id, 0);
    EXPECT_EQ(Screen().follow_on, 1);
}

// The player's own id leaving ends the team on this side, wherever he stood
// in it; another member leaving keeps it.
TEST_F(TeamModelTest, TheOwnIdLeavingEndsTheTeam) {
    struct Case {
        const char* name;
        Ids ids;
        int32_t leaving;
        Ids after;
        int in_team;
    };
    const Case cases[] = {
        {"the leader himself", {kOwn, 11}, kOwn, {}, 0},
        {"a member himself", {11, kOwn, 12}, kOwn, {}, 0},
        {"another member", {kOwn, 11, 12}, 11, {kOwn, 12}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetIds(c.ids);
        g_game->SetInTeam(1);
        g_roleAttr->team_leader = c.ids[0] == kOwn ? 1 : 0;
        Screen().follow_on = 1;
        Feed(Team(0, c.leaving));
        EXPECT_EQ(GetIds(), c.after);
        EXPECT_EQ(g_game->in_team, c.in_team);
        EXPECT_EQ(g_roleAttr->team_leader, c.in_team ? c.ids[0] == kOwn : 0);
        EXPECT_EQ(Screen().follow_on, c.in_team);
    }
}

TEST_F(TeamModelTest, DisbandClearsEverythingAndMarksEveryMemberBack) {
    Person* first = AddPerson(1, 1, 10);
    Person* later = AddPerson(2, 2, 12);
    first->is_player = later->is_player = 2;
    struct Case {
        const char* name;
        Ids ids;
        int first_after, later_after;
    };
    const Case cases[] = {
        {"members from slot 0", {10, 12}, 1, 1},
        {"the leader left slot 0 empty", {0, 10, 12}, 1, 1},
        {"a hole between members", {10, 0, 12}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        first->is_player = later->is_player = 2;
        SetIds(c.ids);
        g_game->SetInTeam(1);
        g_roleAttr->team_leader = 1;
        Screen().follow_on = 1;
        Feed(Team(255, 0));
        EXPECT_EQ(first->is_player, c.first_after);
        EXPECT_EQ(later->is_player, c.later_after);
        EXPECT_TRUE(GetIds().empty());
        EXPECT_EQ(g_game->in_team, 0);
        EXPECT_EQ(g_roleAttr->team_leader, 0);
        EXPECT_EQ(Screen().follow_on, 0);
    }
}

TEST_F(TeamModelTest, ValueRecordsFindTheirMember) {
    SetIds({10, 11});
    Feed(Team(3, 11).U16(65000).U16(65535));
    Feed(Team(4, 11).U16(5).U16(9));
    Feed(Team(5, 11).U8(200));
    Feed(Team(10, 11).U16(300).U16(40000));
    const TeamModel::Member& m = T().members[1];
    EXPECT_EQ(m.life, 65000);
    EXPECT_EQ(m.max_life, 65535);
    EXPECT_EQ(m.energy, 5);
    EXPECT_EQ(m.max_energy, 9);
    EXPECT_EQ(m.level, 200);
    EXPECT_EQ(m.x, 300);
    EXPECT_EQ(m.y, 40000);
    // Id 0 matches no empty slot; unknown ids change nothing.
    Feed(Team(10, 0).U16(1).U16(1));
    Feed(Team(3, 99).U16(1).U16(1));
    EXPECT_EQ(T().members[5].x, 0);
    EXPECT_EQ(T().members[0].life, 0);
}

TEST_F(TeamModelTest, GainCaptions) {
    struct Case {
        int sub;
        int32_t number;
        const char* mode;
        const char* type;
    };
    const Case cases[] = {
        {23, 0, "line 1845", ""}, {23, 4, "line 1849", ""}, {23, 5, "", ""},          {23, -1, "", ""},
        {24, 0, "", "line 1850"}, {24, 1, "", "line 1850"}, {24, 2, "", "line 1851"}, {24, 3, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.sub << " " << c.number);
        std::snprintf(g_game->loot_mode_text, sizeof g_game->loot_mode_text, "%s", "");
        std::snprintf(g_game->loot_type_text, sizeof g_game->loot_type_text, "%s", "");
        Feed(Team(c.sub, c.number));
        EXPECT_STREQ(g_game->loot_mode_text, c.mode);
        EXPECT_STREQ(g_game->loot_type_text, c.type);
    }
}

TEST_F(TeamModelTest, AttentionAndGamesOpenTheirWindows) {
    Feed(RecordBuilder::Short(84));
    EXPECT_EQ(Screen().team_notice, 1);
    Feed(Team(25, 7).Raw("dice"));
    ASSERT_TRUE(W().throw_sice);
    EXPECT_TRUE(W().throw_sice->IsShown());
    MenuThrowSice* dice = W().throw_sice.get();
    W().throw_sice->Show(false);
    Feed(Team(25, 8));
    EXPECT_EQ(W().throw_sice.get(), dice);  // made once, shown again
    EXPECT_TRUE(dice->IsShown());
    Feed(Team(26, 7));
    ASSERT_TRUE(W().distribute);
    EXPECT_TRUE(W().distribute->IsShown());
    // The games read the item from the id on: its id, icon and duration.
    Feed(Team(25, 0x123).I32(5).I32(30));
    EXPECT_EQ(dice->subject_id, 0x123);
    EXPECT_EQ(dice->icon_number, 5);
    EXPECT_EQ(dice->duration, 30);
}

TEST_F(TeamModelTest, MemberTextsGoToTheirSlotBounded) {
    SetIds({10, 11});
    Feed(RecordBuilder::Short(56).I32(11).Raw("hello"));
    EXPECT_STREQ(T().member_texts[1], "hello");
    Feed(RecordBuilder::Short(56).I32(11).Raw(std::string(240, 'a')));
    EXPECT_EQ(std::string(T().member_texts[1]), std::string(TeamModel::kTextSize - 1, 'a'));
    Feed(RecordBuilder::Short(56).I32(0).Raw("none"));
    Feed(RecordBuilder::Short(56).I32(99).Raw("none"));
    EXPECT_STREQ(T().member_texts[0], "");
    EXPECT_STREQ(T().member_texts[2], "");
}

}  // namespace
