// Social, chat, quest and information records fed through the dispatcher.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/RecordFixture.h"
#include "scene/TeamModel.h"
#include "ui/MenuMessageWnd.h"
#include "windows/character/MenuPerson.h"
#include "windows/info/MenuNotice.h"
#include "windows/info/MenuSetting.h"
#include "windows/info/MenuTalk.h"
#include "windows/info/MenuTips.h"
#include "windows/social/MenuApplyJoinOrg.h"
#include "windows/social/MenuAuto.h"
#include "windows/social/MenuCheckOrgState.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuGourdChannel.h"
#include "windows/social/MenuLookOrg.h"
#include "windows/social/MenuOrg.h"
#include "windows/social/MenuOrgListZz.h"
#include "windows/social/MenuOrgState.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/social/MenuSysMsnLines.h"

namespace {

class SocialRecordTest : public RecordFixture {
protected:
    static RecordBuilder Incoming(int32_t sender, std::string_view text) {
        return RecordBuilder::Short(77).U8(255).I32(sender).Raw(text);
    }
};

TEST_F(SocialRecordTest, ChatTextMarkerLinesAreHidden) {
    struct Case {
        const char* text;
        bool shown;
    } cases[] = {{"I\n0 more", false}, {"Ix", true}, {"hello", true}, {"I\n", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        g_game->chat_box->Clear();
        Feed(RecordBuilder::Short(62).Raw(c.text));
        EXPECT_EQ(ChatLines().empty(), !c.shown);
    }
}

TEST_F(SocialRecordTest, IncomingMessageSendsAutoReplyAndMailRequest) {
    Feed(RecordBuilder::Short(77).U8(0));  // makes the windows
    W().auto_reply = std::make_unique<MenuAuto>(nullptr, 0, 0, 0, 0);
    W().auto_reply->reply_on = 1;
    W().auto_reply->selected = 2;
    std::strcpy(W().auto_reply->answers[2], "away %s %n");
    Sent();
    Feed(Incoming(31, "hi there"));
    EXPECT_STREQ(W().notice->notice, "hi there");
    EXPECT_EQ(W().notice->sender_id, 31);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"mail 31 \taway %s %n\r\n", "mail\r\n"}));
}

TEST_F(SocialRecordTest, AutoReplyMarkerAndIndexTenSendNoReply) {
    Feed(RecordBuilder::Short(77).U8(0));
    W().auto_reply = std::make_unique<MenuAuto>(nullptr, 0, 0, 0, 0);
    W().auto_reply->reply_on = 1;
    Sent();
    Feed(Incoming(31, "line\n\tauto"));
    EXPECT_STREQ(W().notice->notice, "line\n auto");
    EXPECT_EQ(Sent(), std::vector<std::string>{"mail\r\n"});
    W().auto_reply->selected = 10;
    Feed(Incoming(31, "again"));
    EXPECT_EQ(Sent(), std::vector<std::string>{"mail\r\n"});
}

TEST_F(SocialRecordTest, RefusedSendersAreDroppedSilently) {
    Feed(RecordBuilder::Short(77).U8(0));
    const uint8_t black[] = {1, 66, 0, 0, 0, 'M', 0};
    W().friends->ApplyBlacklistRecord(RecordView(black, sizeof black));
    W().friends->QueueMessage(67, "stranger", "earlier", true);
    g_game->windows->setting = std::make_unique<MenuSetting>(nullptr, 0, 0, 0, 0);
    g_game->windows->setting->mail_from_strangers = 0;
    int sounds = 0;
    g_recordHooks.play_sound = [&](int) { ++sounds; };
    Sent();
    Feed(Incoming(66, "spam"));
    Feed(Incoming(67, "hello"));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(sounds, 0);
    EXPECT_FALSE(W().notice);
    g_recordHooks.play_sound = nullptr;
}

TEST_F(SocialRecordTest, StoredSystemMessageBecomesAChannelLine) {
    Feed(RecordBuilder::Short(77).U8(1).I32(0).Text("12:00 system", 31).Raw("the text"));
    ASSERT_TRUE(W().sys_msn);
    // The channel of the system sender is the GM tab.
    EXPECT_EQ(sysmsn_test::TabLines(*W().sys_msn, MenuSysMsn::kGmTab), std::vector<std::string>{"\x1bY12:00 system"});
}

TEST_F(SocialRecordTest, TeamMarksAndSingleMark) {
    Feed(RecordBuilder::Short(84).U8(12).I32(5).I16(10).I16(20));
    EXPECT_EQ(g_roleAttr->team_marks[0].id, 5);
    Feed(RecordBuilder::Short(84).U8(12).I32(5).I16(-1).I16(5));  // updates, not removes
    EXPECT_EQ(g_roleAttr->team_marks[0].id, 5);
    EXPECT_EQ(g_roleAttr->team_marks[0].x, -1);
    Feed(RecordBuilder::Short(84).U8(20).I32(8).I16(3).I16(4));
    EXPECT_EQ(g_roleAttr->single_mark.id, 8);
    Feed(RecordBuilder::Short(84).U8(20).I32(8).I16(-1).I16(5));
    EXPECT_EQ(g_roleAttr->single_mark.id, 0);
    // A full list drops the new mark.
    for (int i = 0; i < RoleAttr::kTeamMarks; ++i) g_roleAttr->team_marks[i].id = 100 + i;
    Feed(RecordBuilder::Short(84).U8(12).I32(99).I16(1).I16(1));
    for (const auto& m : g_roleAttr->team_marks) EXPECT_NE(m.id, 99);
    // The two-byte team record is a notice; as subtype 0 for id 0 it changes
    // no slot.
    W().team->member_ids[0] = 7;
    Feed(RecordBuilder::Short(84));
    EXPECT_EQ(Screen().team_notice, 1);
    EXPECT_EQ(W().team->member_ids[0], 7);
}

TEST_F(SocialRecordTest, TeamMemberTextIsReadOnlyThroughTheRecord) {
    Feed(RecordBuilder::Short(84).U8(1));
    W().team->member_ids[3] = 44;
    std::memset(W().team->member_texts[3], 'z', TeamModel::kTextSize);
    FeedTight(RecordBuilder::Short(56).I32(44).Raw("short"));
    EXPECT_STREQ(W().team->member_texts[3], "short");
    EXPECT_EQ(W().team->member_texts[3][TeamModel::kTextSize - 1], 0);
}

TEST_F(SocialRecordTest, NpcTalkModesAndTips) {
    Feed(RecordBuilder::Short(58).U8(4).U16(12).Raw("hello"));
    MenuTalk& talk = *g_game->windows->talk;
    EXPECT_EQ(talk.keep_open, 1);
    EXPECT_STREQ(talk.dialog, "hello");
    EXPECT_TRUE(talk.IsShown());
    Feed(RecordBuilder::Short(58).U8(0));
    EXPECT_FALSE(talk.IsShown());
    Feed(RecordBuilder::Short(59).Raw("tip"));
    EXPECT_TRUE(W().tips->IsShown());
    Feed(RecordBuilder::Short(59));
    EXPECT_FALSE(W().tips->IsShown());
}

TEST_F(SocialRecordTest, OrganisationSubtypesReachTheirWindows) {
    struct Case {
        uint8_t sub;
        bool (*made)(GameWindows&);
    };
    const Case cases[] = {
        {14, [](GameWindows& w) { return w.org_state != nullptr; }},
        {53, [](GameWindows& w) { return w.apply_join_org != nullptr; }},
        {54, [](GameWindows& w) { return w.look_org != nullptr; }},
        {81, [](GameWindows& w) { return w.person != nullptr; }},
        {97, [](GameWindows& w) { return w.check_org_state && w.check_org_state->IsShown(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.sub));
        Feed(RecordBuilder::Short(149).U8(c.sub).U32(1));
        EXPECT_TRUE(c.made(W()));
        EXPECT_NE(W().org, nullptr);  // every short subtype but the lists makes the organisation window
    }
    Feed(RecordBuilder::Short(149).U8(10).U32(0x77).U8(9).Text("Clan", 12));
    EXPECT_EQ(W().org->manager_id, 0x77u);
    EXPECT_TRUE(W().org->IsShown());
}

TEST_F(SocialRecordTest, OrganisationListShowsEmptyThenFills) {
    Feed(RecordBuilder::Short(149).U8(98).U8(255));
    EXPECT_TRUE(W().org_list_zz->IsShown());
    EXPECT_TRUE(W().org_list_zz->rows.empty());
    Feed(RecordBuilder::Short(149).U8(98).U8(1).Raw("row"));
    EXPECT_EQ(W().org_list_zz->rows.size(), 1u);
    Feed(RecordBuilder::Short(149).U8(98).U8(255));
    EXPECT_TRUE(W().org_list_zz->rows.empty());
    // The long form makes the organisation window, hidden, when it is missing
    // and applies every subtype to it (its list subtypes included).
    Feed(RecordBuilder::Long(149).U8(98).U8(255));
    ASSERT_NE(W().org, nullptr);
    EXPECT_FALSE(W().org->IsShown());
    EXPECT_EQ(W().org_list_sl, nullptr);
    Feed(RecordBuilder::Long(149).U8(10).U32(0x42).U8(9).Text("guild", 12));
    EXPECT_EQ(W().org->manager_id, 0x42u);
    EXPECT_EQ(W().org->own_rank, 9);
    EXPECT_STREQ(W().org->org_name, "guild");
}

TEST_F(SocialRecordTest, MessageBoxAndSystemChat) {
    Feed(RecordBuilder::Short(89).U8(0).Raw("question"));
    EXPECT_TRUE(W().message_box->IsShown());
    Feed(RecordBuilder::Short(93).Raw("system line"));
    EXPECT_EQ(ChatLines().size(), 1u);
    EXPECT_TRUE(sysmsn_test::LastLine(*W().sys_msn, MenuSysMsn::kSystemTab).ends_with(" system line"));
    g_game->chat_box->Clear();
    Feed(RecordBuilder::Long(93).Raw("long system line"));
    EXPECT_TRUE(ChatLines().empty());
    EXPECT_TRUE(sysmsn_test::LastLine(*W().sys_msn, MenuSysMsn::kSystemTab).ends_with(" long system line"));
}

TEST_F(SocialRecordTest, FriendInformationSubtypes) {
    Feed(RecordBuilder::Short(70).U8(99).I32(1));  // makes the windows
    MenuFriend& f = *W().friends;
    for (int id : {21, 22})
        Feed(RecordBuilder::Short(70).U8(1).I32(id).U8(0).U8(0).U8(0).U8(0).U16(0).Text("t", 6).Text("u", 10).Text(
            id == 21 ? "a" : "b", 19));
    ASSERT_EQ(f.friends.size(), 2u);
    Feed(RecordBuilder::Short(70).U8(9).I32(21));
    Feed(RecordBuilder::Short(70).U8(10).I32(21));
    EXPECT_EQ(f.friends[0]->online, 1);
    EXPECT_EQ(f.friends[0]->highlight, 1);
    Feed(RecordBuilder::Short(70).U8(8).I32(21));
    Feed(RecordBuilder::Short(70).U8(11).I32(21));
    EXPECT_EQ(f.friends[0]->online, 0);
    EXPECT_EQ(f.friends[0]->highlight, 0);
    Feed(RecordBuilder::Short(70).U8(0).I32(22));
    ASSERT_EQ(f.friends.size(), 1u);
    Feed(RecordBuilder::Short(70).U8(12).I32(21).I32(7).I32(8).I32(9).I32(10).U8(11));
    EXPECT_EQ(f.friends[0]->details[0], 7);
    EXPECT_EQ(f.friends[0]->detail_byte, 11);
    Feed(RecordBuilder::Short(70).U8(2).I32(23).Raw("found"));
    EXPECT_EQ(W().find->result_id, 23);
    EXPECT_STREQ(W().find->result_name, "found");
}

TEST_F(SocialRecordTest, MailNoticeBlinksOnlyWhileMailWaits) {
    Feed(RecordBuilder::Short(77).U8(0));
    EXPECT_EQ(Screen().mail_check, 0);
    Screen().mail_waiting = 1;
    Feed(RecordBuilder::Short(77).U8(0));
    EXPECT_EQ(Screen().mail_check, 1);
    EXPECT_EQ(Screen().mail_kind, 1);
    EXPECT_EQ(Screen().blink_state, 5);
    // A message of the system sender: the indicator is refreshed and the
    // system flag set.
    Feed(Incoming(0, "from the system"));
    EXPECT_EQ(Screen().mail_waiting, 0);
    EXPECT_EQ(Screen().sysmsg_flag, 1);
    EXPECT_EQ(Screen().mail_check, 0);
    EXPECT_EQ(Screen().blink_state, 4);
}

TEST_F(SocialRecordTest, LongNpcTalkShowsTheWholePayload) {
    Feed(RecordBuilder::Long(58).U8(0));
    EXPECT_TRUE(g_game->windows->talk->IsShown());
    Feed(RecordBuilder::Long(58).U8(1).Raw(std::string(600, 'w')));
    EXPECT_EQ(std::strlen(g_game->windows->talk->dialog), 600u);
    Feed(RecordBuilder::Long(58).Raw("Xwhole"));
    EXPECT_STREQ(g_game->windows->talk->dialog, "Xwhole");
}

TEST_F(SocialRecordTest, GourdChannelIsShownAndSystemMessagesAreKept) {
    Feed(RecordBuilder::Short(164).U8(2).U8(0x41));
    EXPECT_TRUE(W().gourd_channel->IsShown());
    Feed(RecordBuilder::Short(164).U8(3));
    EXPECT_FALSE(W().gourd);
    Feed(RecordBuilder::Short(34).Raw("notice"));
    EXPECT_TRUE(sysmsn_test::LastLine(*W().sys_msn, MenuSysMsn::kSystemTab).ends_with(" notice"));
}

TEST_F(SocialRecordTest, BrokenRecordsAreDroppedWithoutACrash) {
    FeedBrokenRecords({32, 34, 56, 58, 59, 62, 63, 67, 70, 77, 81, 84, 87, 89, 90, 93, 149, 160, 164, 166, 169});
}

}  // namespace
