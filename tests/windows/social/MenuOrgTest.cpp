// The organisation window: its records (also broken ones), the member order,
// the war list, the savings ranking, notes, the tabs and their requests, the
// popup menus and their confirmations, and the skill page.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "core/TextTable.h"
#include "engine/GlyphObserver.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/TestFonts.h"
#include "support/WindowsFixture.h"
#include "ui/EditBox.h"
#include "ui/MemoEdit.h"
#include "ui/MenuButton.h"
#include "ui/MenuMessageWnd.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuOrg.h"

namespace {

using wintest::At;
using wintest::Payload;
using wintest::Sent;

RecordBuilder Org(uint8_t sub) { return RecordBuilder::Long(149).U8(sub); }

// A page header: subtype, manager id, own rank, organisation name.
RecordBuilder Header(uint8_t sub, int8_t rank, uint32_t manager = 0x1f) {
    return Org(sub).U32(manager).I8(rank).Text("Clan", 12);
}

// The war page: rank, war mode, name.
RecordBuilder War(int8_t rank, uint8_t mode) { return Org(50).U32(0x1f).I8(rank).U8(mode).Text("Clan", 12); }
// The skill page: rank, skill points, name.
RecordBuilder Skills(int8_t rank, int16_t points = 0) {
    return Org(30).U32(0x1f).I8(rank).I16(points).I16(0).Text("Clan", 12);
}
// A note: subtype 40 or 41, rank, text to the end.
RecordBuilder Note(uint8_t sub, int8_t rank, const std::string& text, uint32_t manager = 0x1f) {
    return Org(sub).U32(manager).I8(rank).Raw(text);
}

RecordBuilder Member(uint32_t id, const std::string& title, uint8_t online, int32_t time, int32_t savings = 0,
                     const std::string& name = "m") {
    return Org(11).U32(id).I32(time).U8(online).I32(savings).I32(int32_t(id) * 10).U8(3).Text(name, 12).Text(title, 19);
}

class MenuOrgTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        InstallFakeClock(100000);
        std::string table = "xx\r\n";
        for (int i = 1; i <= 2400; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        org = std::make_unique<MenuOrg>(nullptr, 0, 0, 0, 0);
        org->send_line = [this](const char* line) { lines.emplace_back(line); };
        if (g_hero) g_hero->real_id = 7;
    }
    void TearDown() override {
        org.reset();
        FreeTextTable();
        RemoveFakeClock();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        org->ApplyOrgRecord(p.View());
    }
    std::vector<uint32_t> MemberIds() const {
        std::vector<uint32_t> ids;
        for (const OrgMember& m : org->members)
            if (m.id) ids.push_back(m.id);
        return ids;
    }
    std::vector<std::string> Take() { return std::exchange(lines, {}); }
    // A click at the window point.
    int Left(int rx, int ry) { return org->OnLButtonDown(0, At(org->x + rx, org->y + ry)); }
    int Right(int rx, int ry) { return org->OnRButtonDown(0, At(org->x + rx, org->y + ry)); }

    std::unique_ptr<MenuOrg> org;
    std::vector<std::string> lines;
};

TEST_F(MenuOrgTest, MembersAreOrderedByRankThenOnlineThenTime) {
    struct Case {
        const char* what;
        std::vector<std::tuple<uint32_t, std::string, uint8_t, int32_t>> arrivals;
        std::vector<uint32_t> order;
    };
    const Case cases[] = {
        {"rank first", {{1, "帮众", 1, 5}, {2, "帮主", 0, 9}, {3, "长老", 1, 1}}, {2, 3, 1}},
        {"online before offline", {{1, "堂主", 0, 1}, {2, "堂主", 1, 9}}, {2, 1}},
        {"older first, on equal times the later arrival",
         {{1, "香主", 1, 9}, {2, "香主", 1, 3}, {3, "香主", 1, 3}},
         {3, 2, 1}},
        {"unknown titles last", {{1, "路人", 1, 1}, {2, "－－", 1, 1}, {3, "商人", 1, 1}}, {3, 2, 1}},
        {"a listed id keeps its place", {{1, "帮众", 1, 1}, {2, "长老", 1, 1}, {1, "帮主", 1, 1}}, {2, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feed(Header(10, 9));
        for (const auto& [id, title, online, time] : c.arrivals) Feed(Member(id, title, online, time));
        EXPECT_EQ(MemberIds(), c.order);
    }
}

TEST_F(MenuOrgTest, FullMemberListDropsWhoSortsLastAndPushesOutTheLast) {
    Feed(Header(10, 9));
    for (uint32_t id = 1; id <= MenuOrg::kMembers; ++id) Feed(Member(id, "长老", 1, int32_t(id)));
    Feed(Member(500, "帮众", 1, 0));
    EXPECT_EQ(org->FilledMembers(), MenuOrg::kMembers);
    EXPECT_EQ(org->members.back().id, uint32_t(MenuOrg::kMembers));
    Feed(Member(501, "帮主", 0, 0));
    EXPECT_EQ(org->members.front().id, 501u);
    EXPECT_EQ(org->members.back().id, uint32_t(MenuOrg::kMembers - 1));
    // One line for each first row the shown rows can start at: the last page
    // shows the last member.
    EXPECT_EQ(org->member_bar->GetLineCount(), MenuOrg::kMembers - MenuOrg::kMemberRows + 1);
}

TEST_F(MenuOrgTest, RemovalMovesLaterMembersUpAndClearsTheDetail) {
    Feed(Header(10, 9));
    for (uint32_t id : {1u, 2u, 3u}) Feed(Member(id, "帮众", 1, int32_t(id)));
    Feed(Org(12).U32(2).I8(1).I32(0).I32(77).Text("school", 8));
    EXPECT_EQ(org->member_detail.id, 2);
    EXPECT_EQ(org->member_detail.time, 2);  // taken from the listed member
    EXPECT_EQ(org->member_detail.small_value, 3);
    Feed(Org(13).U32(9));  // not listed: only the detail goes
    EXPECT_EQ(org->member_detail.id, 0);
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{1, 2, 3}));
    Feed(Org(13).U32(1));
    EXPECT_EQ(MemberIds(), (std::vector<uint32_t>{2, 3}));
}

TEST_F(MenuOrgTest, HeaderRankIsClampedAndDecidesTheNoteEditor) {
    struct Case {
        int8_t rank;
        int kept;
        bool read_only;
    };
    for (const Case& c :
         {Case{0, 1, true}, Case{-3, 1, true}, Case{7, 7, true}, Case{8, 8, false}, Case{12, 9, false}}) {
        SCOPED_TRACE(int(c.rank));
        Feed(War(c.rank, 0));
        EXPECT_EQ(org->own_rank, c.kept);
        EXPECT_EQ(org->note->read_only != 0, c.read_only);
        EXPECT_TRUE(org->IsShown());
        EXPECT_EQ(org->page, MenuOrg::kWarPage);
    }
}

TEST_F(MenuOrgTest, ApplicantsFillThirtyEntriesAndKeepTheirPositionOnANewList) {
    Feed(Header(20, 9));
    for (uint32_t id = 1; id <= 31; ++id) Feed(Org(21).U32(id).U16(uint16_t(id)).Text("a", 19));
    EXPECT_EQ(org->FilledApplicants(), MenuOrg::kApplicants);
    EXPECT_EQ(org->applicants.back().id, 30u);
    org->applicant_selected = 4;
    org->applicant_first = 2;
    Feed(Header(20, 9));
    EXPECT_EQ(org->FilledApplicants(), 0);
    EXPECT_EQ(org->applicant_selected, 4);
    EXPECT_EQ(org->applicant_first, 2);
    Feed(Header(10, 9));
    EXPECT_EQ(org->applicant_selected, -1);
    EXPECT_EQ(org->applicant_first, 0);
}

TEST_F(MenuOrgTest, WarListSkipsRepeatedNamesAndNeverPassesItsEnd) {
    Feed(War(9, 0));
    Feed(Org(51).U32(1).I32(5).Text("Red Wolves", 12).Text("Blue", 12));
    Feed(Org(51).U32(2).I32(6).Text("Red", 12).Text("Other", 12));  // same first name once cut at the blank
    EXPECT_EQ(org->war_count, 1);
    EXPECT_STREQ(org->war[0].first, "Red");
    for (uint32_t id = 10; id < 70; ++id) Feed(Org(51).U32(id).I32(0).Text("n" + std::to_string(id), 12).Text("s", 12));
    EXPECT_EQ(org->war_count, MenuOrg::kWarEntries - 1);
    EXPECT_EQ(org->war[MenuOrg::kWarEntries - 1].id, 69u);  // later entries overwrite the last one
    // A new war page keeps the list; hiding the window empties it.
    Feed(War(9, 0));
    EXPECT_EQ(org->war_count, MenuOrg::kWarEntries - 1);
    org->Show(false);
    EXPECT_EQ(org->FilledWar(), 0);
    // Mode 1 shows one entry in place of the list.
    Feed(War(9, 1));
    Feed(Org(51).U32(3).I32(1).Text("One", 12).Text("Two", 12));
    Feed(Org(51).U32(4).I32(1).Text("Four", 12).Text("Two", 12));
    EXPECT_EQ(org->FilledWar(), 1);
    EXPECT_EQ(org->war[0].id, 4u);
    EXPECT_EQ(org->war_selected, 0);
}

TEST_F(MenuOrgTest, SavingsRankingListsTheFiftyLargestDepositorsInListOrderOnTies) {
    Feed(Header(10, 9));
    // 54 depositors among 80 members (every third has nothing) and one more.
    for (uint32_t id = 1; id <= 80; ++id) Feed(Member(id, "帮众", 1, int32_t(id), int32_t(id % 3 == 0 ? 0 : id)));
    Feed(Member(100, "帮众", 1, 100, 58));  // ties with member 58
    Feed(Org(60).U32(0x1f).I32(999));
    EXPECT_EQ(org->savings_total, 999);
    EXPECT_EQ(org->page, MenuOrg::kSavingsPage);
    std::vector<int32_t> savings;
    std::vector<uint32_t> ids;
    for (uint8_t index : org->ranking) {
        ASSERT_NE(index, MenuOrg::kRankEnd);
        savings.push_back(org->members[index].savings);
        ids.push_back(org->members[index].id);
    }
    EXPECT_EQ(savings.size(), 50u);
    EXPECT_EQ(savings.front(), 80);
    EXPECT_EQ(savings.back(), 8);  // 1, 2, 4, 5 and 7 are left out
    EXPECT_TRUE(std::is_sorted(savings.rbegin(), savings.rend()));
    EXPECT_EQ(std::count(savings.begin(), savings.end(), 0), 0);
    const auto tie = std::find(ids.begin(), ids.end(), 58u);
    ASSERT_NE(tie, ids.end());
    EXPECT_EQ(*(tie + 1), 100u);  // equal savings keep the member list's order
    EXPECT_EQ(org->savings_box->GetLineCount(), 50);
    // The player's own deposit changes and the ranking follows.
    Feed(Member(7, "帮众", 1, 7, 7));
    Feed(Org(62).I32(5000));
    EXPECT_EQ(org->members[org->ranking[0]].id, 7u);
}

TEST_F(MenuOrgTest, NotesTurnCaretNIntoLineBreaksBothWays) {
    Feed(Note(40, 9, "first^Nsecond"));
    EXPECT_STREQ(org->note->text, "first\nsecond");
    EXPECT_EQ(org->note_index, 0);
    EXPECT_EQ(org->page, MenuOrg::kNotesPage);
    Feed(Note(41, 9, "a^Nb^Nc", 0x2a));
    EXPECT_EQ(org->note_index, 1);
    org->OnSendNote();
    EXPECT_EQ(Take(), (std::vector<std::string>{"talk 2a# note.2.a^Nb^Nc\r\n"}));
}

TEST_F(MenuOrgTest, TabsAskTheServerOncePerShowing) {
    Feed(Header(10, 9));
    Take();
    Left(100, 30);  // savings
    Left(150, 30);  // skills
    Left(100, 30);
    EXPECT_EQ(Take(), (std::vector<std::string>{"talk 1f# savings\r\n", "talk 1f# skill\r\n"}));
    org->Show(false);
    org->Show(true);
    Left(100, 30);
    Left(250, 30);  // war
    Left(200, 30);  // notes
    Left(10, 30);   // members
    EXPECT_EQ(Take(), (std::vector<std::string>{"talk 1f# savings\r\n", "talk 1f# war\r\n", "talk 1f# note\r\n",
                                                "talk 1f# info\r\n"}));
}

TEST_F(MenuOrgTest, ButtonsOfThePageFollowTheRank) {
    Feed(Header(10, 1));
    auto has = [&](const std::unique_ptr<MenuButton>& b) {
        const std::vector<MenuButton*>& list = org->ActiveButtons();
        return std::find(list.begin(), list.end(), b.get()) != list.end();
    };
    EXPECT_TRUE(has(org->column1));
    Feed(Header(10, 2));
    EXPECT_FALSE(has(org->column1));
    for (int8_t rank : {1, 5, 7, 8, 9}) {
        SCOPED_TRACE(int(rank));
        Feed(Note(40, rank, "n"));
        EXPECT_EQ(has(org->edit_note), rank >= 8);
        EXPECT_EQ(has(org->send_note), rank >= 8);
    }
    // The savings request and organisation search buttons are never offered.
    for (uint8_t sub : {10, 20, 30, 40, 50, 60}) {
        Feed(Header(sub, 9));
        EXPECT_FALSE(has(org->savings_request));
        EXPECT_FALSE(has(org->org_search));
    }
}

TEST_F(MenuOrgTest, RightClickAsksAboutAMemberOnceAndOpensTheMenuByRank) {
    struct Case {
        int8_t rank;
        bool menu;
    };
    for (const Case& c : {Case{9, true}, Case{8, true}, Case{7, true}, Case{6, false}}) {
        SCOPED_TRACE(int(c.rank));
        Feed(Header(10, c.rank));
        Feed(Member(42, "帮众", 1, 1));
        Feed(Member(7, "帮众", 1, 2));
        org->asked_member = -1;
        org->member_menu->open = 0;
        Take();
        EXPECT_EQ(Right(50, 85), 1);  // the first row, where it is drawn
        EXPECT_EQ(Right(50, 85), 1);
        EXPECT_EQ(Take(), (std::vector<std::string>{"talk 1f# info.42\r\n"}));
        EXPECT_EQ(org->member_selected, 0);
        EXPECT_EQ(org->member_menu->IsOpen(), c.menu);
        if (c.menu) {
            EXPECT_TRUE(org->member_menu->arrows[0]);  // another member: the appoint item
            // Named as the sheet's guild page names it (the help buttons' tip line read "Help" here).
            EXPECT_STREQ(org->member_menu->GetText(0), c.rank >= 8 ? "line 1521" : "line 2014");
        }
    }
    // For the player himself there is no appoint item.
    Feed(Header(10, 9));
    Feed(Member(7, "帮众", 1, 2));
    Right(50, 85);
    EXPECT_FALSE(org->member_menu->arrows[0]);
    // Outside the lists and buttons the window closes.
    EXPECT_EQ(Right(250, 380), 0);
    EXPECT_FALSE(org->IsShown());
}

// A click on the member menu's first item (its arrow) opens the appoint list
// beside it and keeps both open, whether or not the pointer's rest opened the
// list first; an appoint in that list then asks for confirmation.
TEST_F(MenuOrgTest, AClickOnAppointOpensItsListAndTheListAppoints) {
    struct Case {
        const char* what;
        int8_t rank;
        bool rested;  // the pointer rested on the first item before the click
    };
    const Case cases[] = {
        {"leader, clicked at once", 9, false},
        {"leader, after a rest", 9, true},
        {"deputy's reduced menus", 7, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Feed(Header(10, c.rank));
        Feed(Member(42, "帮众", 1, 1));
        org->asked_member = -1;
        org->member_menu->open = 0;
        org->appoint_menu->open = 0;
        Right(50, 85);
        PopupMenu& members = *org->member_menu;
        ASSERT_TRUE(members.IsOpen());
        ASSERT_TRUE(members.arrows[0]);
        // Without the frame pictures of the data the menu is as wide as its items would need.
        if (members.width == 0) members.width = members.widest;
        const int ix = members.x + 10, iy = members.y + members.row_height / 2;
        if (c.rested)
            org->OnMouseMove(0, At(ix, iy));
        else
            members.OnMouseMove(0, At(ix, iy));  // the menu alone tracks the pointer
        EXPECT_EQ(org->OnLButtonDown(0, At(ix, iy)), 1);
        EXPECT_TRUE(members.IsOpen()) << "the click closed the member menu";
        PopupMenu& appoint = *org->appoint_menu;
        ASSERT_TRUE(appoint.IsOpen()) << "the click on the appoint item opened no list";
        EXPECT_EQ(appoint.x, members.x + members.width);
        if (appoint.width == 0) appoint.width = appoint.widest;
        const int ax = appoint.x + 10, ay = appoint.y + appoint.row_height / 2;
        org->OnMouseMove(0, At(ax, ay));
        Take();
        EXPECT_EQ(org->OnLButtonDown(0, At(ax, ay)), 1);
        ASSERT_NE(org->confirm_box, nullptr);
        EXPECT_NE(std::string(org->confirm_box->reply1).find("appoint.42."), std::string::npos)
            << org->confirm_box->reply1;
        EXPECT_FALSE(members.IsOpen());
        EXPECT_FALSE(appoint.IsOpen());
    }
}

TEST_F(MenuOrgTest, MemberCommandsWaitForConfirmation) {
    struct Case {
        int value;
        bool appoint;
        const char* line;
    };
    const Case cases[] = {
        {1, true, "talk 1f# appoint.42.1\r\n"},  {6, true, "talk 1f# appoint.42.6\r\n"},
        {7, true, "talk 1f# appoint.42.7\r\n"},  {11, true, "talk 1f# appoint.42.7\r\n"},
        {12, true, "talk 1f# appoint.42.8\r\n"}, {1, false, "talk 1f# banish.42\r\n"},
        {2, false, "talk 1f# demise.42\r\n"},
    };
    Feed(Header(10, 9));
    org->OnAppoint(1);  // nobody selected
    EXPECT_EQ(org->confirm_box, nullptr);
    Feed(Member(42, "帮众", 1, 1));
    org->member_selected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.appoint)
            org->OnAppoint(c.value);
        else
            org->OnMemberMenu(c.value);
        EXPECT_TRUE(Take().empty());
        ASSERT_NE(org->confirm_box, nullptr);
        EXPECT_STREQ(org->confirm_box->reply1, c.line);
        org->confirm_box->ConfirmFirst();
        EXPECT_EQ(Take(), std::vector<std::string>{c.line});
    }
}

TEST_F(MenuOrgTest, AppointMenuOffersWhatTheTitleAllows) {
    struct Case {
        const char* title;
        std::vector<std::string> extra;
    };
    const Case cases[] = {
        {"副帮主商人", {"line 1532", "line 1533"}},
        {"长老商人", {"line 1535", "line 1536"}},
        {"副帮主", {"line 1547"}},
        {"香主", {"line 1553"}},
        {"帮众", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        org->BuildAppointMenu(c.title);
        std::vector<std::string> items;
        for (int i = 0; i < org->appoint_menu->GetCount(); ++i) items.emplace_back(org->appoint_menu->GetText(i));
        std::vector<std::string> want;
        for (int v = 1525; v <= 1530; ++v) want.push_back("line " + std::to_string(v));
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        for (const char* tail : {"line 2299", "line 1557", "line 1558"}) want.emplace_back(tail);
        EXPECT_EQ(items, want);
    }
}

TEST_F(MenuOrgTest, ApplicantMenuAndWarButtonNeedASelection) {
    Feed(Header(20, 9));
    org->OnApplicantMenu(1);
    org->OnWar();
    EXPECT_TRUE(Take().empty());
    Feed(Org(21).U32(55).U16(3).Text("app", 19));
    org->applicant_selected = 0;
    org->OnApplicantMenu(1);
    org->OnApplicantMenu(2);
    Feed(War(9, 0));
    Feed(Org(51).U32(0xab).I32(1).Text("W", 12).Text("X", 12));
    org->war_selected = 0;
    org->OnWar();
    EXPECT_EQ(Take(),
              (std::vector<std::string>{"talk 1f# accept.55\r\n", "talk 1f# refuse.55\r\n", "talk 1f# war.ab#\r\n"}));
}

TEST_F(MenuOrgTest, BrokenRecordsStayInsideTheirFields) {
    // Every subtype cut short after each byte count, and texts without an end.
    for (uint8_t sub : {10, 11, 12, 13, 20, 21, 22, 23, 30, 31, 32, 33, 40, 41, 50, 51, 52, 60, 61, 62, 255}) {
        for (size_t cut = 0; cut < 12; ++cut) {
            std::vector<uint8_t> bytes{sub};
            bytes.resize(1 + cut, 0x41);
            org->ApplyOrgRecord(RecordView(bytes.data(), bytes.size()));
        }
        std::vector<uint8_t> long_text(3000, 'A');
        long_text[0] = sub;
        org->ApplyOrgRecord(RecordView(long_text.data(), long_text.size()));
    }
    EXPECT_LT(std::strlen(org->info), size_t(MenuOrg::kInfoSize));
    EXPECT_LT(std::strlen(org->org_name), sizeof org->org_name);
    for (const OrgMember& m : org->members) EXPECT_LT(std::strlen(m.title), sizeof m.title);
    for (const OrgSkillEntry& s : org->skills) EXPECT_LT(std::strlen(s.name), sizeof s.name);
}

// ---- the skill page ----

TEST_F(MenuOrgTest, SkillPageKeepsNamesButForgetsDescriptions) {
    EXPECT_EQ(org->skills[0].id, 104);
    EXPECT_STREQ(org->skills[0].name, "line 1982");
    EXPECT_EQ(org->skills[18].id, 650);
    Feed(Skills(9, 12));
    Feed(Org(31).U16(900).I16(4).I32(10).Text("new skill"));
    Feed(Org(31).U16(104).I16(2).I32(5).Text("renamed"));
    org->SetSkillDesc(104, "first");
    org->SetSkillDesc(900, "ninth");
    org->SetSkillDesc(901, "nobody");
    EXPECT_STREQ(org->skills[0].desc, "first");
    EXPECT_STREQ(org->skills[19].desc, "ninth");
    EXPECT_STREQ(org->skill_points->text, "12");
    Feed(Skills(9, 3));
    EXPECT_STREQ(org->skills[0].name, "renamed");
    EXPECT_STREQ(org->skills[19].name, "new skill");
    EXPECT_STREQ(org->skills[0].desc, "");
    EXPECT_EQ(org->skills[0].level, 0);
}

TEST_F(MenuOrgTest, SkillDescriptionIsAskedOnceInTenSeconds) {
    Feed(Skills(9));
    Take();
    Left(50, 70);
    Left(50, 70);
    EXPECT_EQ(Take(), (std::vector<std::string>{"desc skl 104\r\n"}));
    g_fakeNow += 11000;
    Left(50, 70);
    EXPECT_EQ(Take(), (std::vector<std::string>{"desc skl 104\r\n"}));
    org->SetSkillDesc(104, "text");
    g_fakeNow += 60000;
    Left(50, 70);
    EXPECT_TRUE(Take().empty());
}

TEST_F(MenuOrgTest, LearnButtonsFollowWhatThePlayerCanPay) {
    struct Case {
        const char* what;
        int own_level;  // -1: the player lacks the skill
        int32_t exp, potential, cash;
        bool potential_on, experience_on;
    };
    // Level 3: potential 19, money 237 * 0.08 = 18, experience (8.1 + 400) * 0.2 = 81.
    const Case cases[] = {
        {"enough of all", 3, 1000, 1000, 1000, true, true},
        {"experience short", 3, 80, 1000, 1000, true, false},
        {"potential short", 3, 1000, 18, 1000, false, true},
        {"money short", 3, 1000, 1000, 17, false, false},
        {"at the organisation's level", 5, 1000, 1000, 1000, false, false},
        {"not learnt yet", -1, 1000, 1000, 1000, true, true},
    };
    Feed(Skills(9));
    Feed(Org(31).U16(104).I16(5).I32(0).Text("Fist"));
    org->SetSkillDesc(104, "a skill");
    org->skill_selected = 0;
    MenuSkill& skill = *[] {
        auto& slot = g_game->windows->skill;
        if (!slot) slot = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
        return slot.get();
    }();
    WCanvas canvas(400, 420);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::strcpy(skill.sect.groups[0].name, c.own_level >= 0 ? "Fist" : "Other");
        skill.sect.groups[0].level = uint16_t(c.own_level >= 0 ? c.own_level : 0);
        g_roleAttr->exp = c.exp;
        g_roleAttr->potential = c.potential;
        g_roleAttr->cash = c.cash;
        org->Draw(&canvas);
        EXPECT_EQ(org->learn_potential->state != 0, c.potential_on);
        EXPECT_EQ(org->learn_experience->state != 0, c.experience_on);
    }
}

// The glyphs drawn while watched: the pen's row and the inked box on the canvas.
struct OrgInfoGlyph {
    int pen_y, x, y, w, h;
};
std::vector<OrgInfoGlyph> g_orgInfoGlyphs;
void SeeOrgInfoGlyph(WCanvas&, const WGlyph& g, int x, int y, uint16_t) {
    if (g.w > 0 && g.h > 0) g_orgInfoGlyphs.push_back({y, x + g.left, y + g.top, g.w, g.h});
}
bool BoxesMeet(int ax, int ay, int aw, int ah, int bx, int by, int bw, int bh) {
    return ax < bx + bw && bx < ax + aw && ay < by + bh && by < ay + ah;
}

// A long text and the costs of a high level: the text keeps above the level
// line, and each line below it, the cost lines with their numbers, stands on
// its own row, clear of the learn buttons beside it.
TEST_F(MenuOrgTest, TheSkillInformationLinesStandApartAndClearOfTheLearnButtons) {
    if (!test_fonts::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const std::unique_ptr<WFont> font = test_fonts::MakeFont(13);  // the HUD's text
    g_hudText.wrapped = font.get();
    Feed(Skills(9));
    Feed(Org(31).U16(104).I16(140).I32(0).Text("Fist"));
    std::string text;
    for (int i = 0; i < 24; ++i) text += "every member gains ";
    org->SetSkillDesc(104, text.c_str());
    org->skill_selected = 0;
    auto& slot = g_game->windows->skill;
    if (!slot) slot = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    std::strcpy(slot->sect.groups[0].name, "Fist");
    slot->sect.groups[0].level = 120;  // learnt, below the guild's 140: the costs of level 120
    g_roleAttr->exp = g_roleAttr->potential = g_roleAttr->cash = 0;
    WCanvas canvas(800, 600);
    g_orgInfoGlyphs.clear();
    const GlyphDrawObserver before = g_glyphDrawObserver;
    g_glyphDrawObserver = SeeOrgInfoGlyph;
    org->Draw(&canvas);
    g_glyphDrawObserver = before;
    g_hudText.wrapped = nullptr;
    const int lines_top = org->y + 230;  // the level line and the cost lines below it
    int below = 0;
    for (const OrgInfoGlyph& a : g_orgInfoGlyphs) {
        if (a.y < lines_top) continue;
        ++below;
        for (const MenuButton* b : {org->learn_experience.get(), org->learn_potential.get()}) {
            const ControlGeom& g = b->geom;
            EXPECT_FALSE(BoxesMeet(a.x, a.y, a.w, a.h, org->x + g.x, org->y + g.y, g.w, g.h))
                << "a glyph at " << a.x << "," << a.y << " lies under a learn button";
        }
        for (const OrgInfoGlyph& o : g_orgInfoGlyphs) {
            if (o.pen_y == a.pen_y) continue;
            EXPECT_FALSE(BoxesMeet(a.x, a.y, a.w, a.h, o.x, o.y, o.w, o.h))
                << "the glyphs at " << a.x << "," << a.y << " and " << o.x << "," << o.y << " overlap";
        }
    }
    EXPECT_GT(below, 0) << "no line under the text";
}

TEST_F(MenuOrgTest, LearnAndResearchNameTheSelectedSkill) {
    Feed(Skills(9));
    Take();
    org->OnLearn(false);
    org->OnResearch(1);
    EXPECT_TRUE(Take().empty());
    org->skill_selected = 1;
    org->OnLearn(false);
    org->OnLearn(true);
    org->OnResearch(2);
    org->OnResearch(0);
    EXPECT_EQ(Take(), (std::vector<std::string>{"learn 1f# ! 109\r\n", "learn 1f# !! 109\r\n",
                                                "talk 1f# research.109.2\r\n", "talk 1f# research.109.0\r\n"}));
    org->OnAbandon();
    ASSERT_NE(org->confirm_box, nullptr);
    EXPECT_STREQ(org->confirm_box->reply1, "talk 1f# abandon.109\r\n");
}

}  // namespace

TEST_F(MenuOrgTest, TheInviteButtonShowsTheFindWindowEmptyOrHidesIt) {
    auto& find = g_game->windows->find;
    org->OnInvite();
    ASSERT_TRUE(find);
    EXPECT_TRUE(find->IsShown());
    find->name_box->SetText("Tobin");
    find->id_box->SetText("12");
    org->OnInvite();
    EXPECT_FALSE(find->IsShown());
    org->OnInvite();
    EXPECT_TRUE(find->IsShown());
    EXPECT_STREQ(find->name_box->text, "");
    EXPECT_STREQ(find->id_box->text, "");
}

TEST_F(MenuOrgTest, APressBelowTheLastDrawnRowChoosesNoHiddenRow) {
    struct Case {
        const char* list;
        uint8_t header;
        uint8_t entry;  // 0: a member record
        int shown;
        int MenuOrg::*selected;
    };
    for (const Case& c : {Case{"members", 10, 0, MenuOrg::kMemberRows, &MenuOrg::member_selected},
                          Case{"applicants", 20, 21, MenuOrg::kApplicantRows, &MenuOrg::applicant_selected}}) {
        SCOPED_TRACE(c.list);
        Feed(Header(c.header, 9));
        for (uint32_t id = 1; id <= 20; ++id) {
            if (c.entry)
                Feed(Org(c.entry).U32(id).U16(uint16_t(id)).Text("a", 19));
            else
                Feed(Member(id, "帮众", 1, int32_t(id)));
        }
        (*org).*c.selected = -1;
        EXPECT_EQ(Left(50, 80 + MenuOrg::kRowHeight * c.shown + 2), 1);  // under the last drawn row
        EXPECT_EQ((*org).*c.selected, -1);
        EXPECT_EQ(Left(50, 80 + MenuOrg::kRowHeight * (c.shown - 1) + 2), 1);  // the last drawn row
        EXPECT_EQ((*org).*c.selected, c.shown - 1);
    }
}

// A chosen member or applicant stays chosen by who they are while their menu is
// open: records that insert or remove someone before them never turn a command
// onto another entry, and when the chosen one leaves the menus close and send
// nothing. The question names the member.
TEST_F(MenuOrgTest, MenuCommandsGoToTheChosenEntryWhileTheListChanges) {
    std::string table = "xx\r\n";
    for (int i = 1; i <= 2400; ++i)
        table += i == 1571   ? "Banish xxx from the guild?\r\n"
                 : i == 1572 ? "Hand the lead to xxx?\r\n"
                             : "line " + std::to_string(i) + "\r\n";
    LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
    struct Case {
        const char* change;
        bool applicants;
        RecordBuilder record;
        int command;       // 1 banish or accept, 2 hand over the lead or refuse
        const char* line;  // what the command sends (after the confirmation for members); "" nothing
        const char* text;  // the question of the confirmation ("" none)
    };
    const Case cases[] = {
        {"Ann leaves", false, Org(13).U32(11), 1, "talk 1f# banish.13\r\n", "Banish Cai from the guild?"},
        {"a new first member", false, Member(10, "帮众", 1, 0, 0, "Eve"), 2, "talk 1f# demise.13\r\n",
         "Hand the lead to Cai?"},
        {"Dov leaves", false, Org(13).U32(14), 1, "talk 1f# banish.13\r\n", "Banish Cai from the guild?"},
        {"Cai leaves", false, Org(13).U32(13), 1, "", ""},
        {"Ann's application ends", true, Org(23).U32(21), 1, "talk 1f# accept.23\r\n", ""},
        {"Cai's application ends", true, Org(23).U32(23), 1, "", ""},
        {"a new applicant list", true, Header(20, 9), 1, "", ""},
    };
    const char* names[] = {"Ann", "Bea", "Cai", "Dov"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        org->confirm_box.reset();
        PopupMenu& menu = c.applicants ? *org->applicant_menu : *org->member_menu;
        Feed(Header(c.applicants ? 20 : 10, 9));
        for (int i = 0; i < 4; ++i) {
            if (c.applicants)
                Feed(Org(21).U32(uint32_t(21 + i)).U16(3).Text(names[i], 19));
            else
                Feed(Member(uint32_t(11 + i), "帮众", 1, 1 + i, 0, names[i]));
        }
        if (c.applicants) {
            org->applicant_selected = 2;
        } else {
            org->member_selected = 2;
            org->BuildMemberMenu(org->members[2]);
        }
        menu.ShowAt(10, 10);
        Take();
        Feed(c.record);
        EXPECT_EQ(menu.IsOpen(), *c.line != 0);
        if (c.applicants)
            org->OnApplicantMenu(c.command);
        else
            org->OnMemberMenu(c.command);
        if (!c.applicants && *c.line) {
            ASSERT_NE(org->confirm_box, nullptr);
            EXPECT_STREQ(org->confirm_box->Text(), c.text);
            org->confirm_box->ConfirmFirst();
        } else {
            EXPECT_EQ(org->confirm_box, nullptr);
        }
        EXPECT_EQ(Take(), *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}
