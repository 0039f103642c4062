// The organisation pages: the records (also broken ones), the member order,
// the sub-pages, the commands and their confirmations, and the title list.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/TextTable.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "support/WindowsFixture.h"
#include "ui/MemoEdit.h"
#include "ui/MenuMessageWnd.h"
#include "ui/MenuWindow.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "windows/character/OrgPages.h"
#include "windows/character/WindowTestSupport.h"

namespace {

using wintest::At;
using wintest::Payload;
using wintest::Sent;

RecordBuilder Org(char kind) { return RecordBuilder::Long(200).U8(uint8_t(kind)); }

// A member record: id, order, online, level, name, title.
RecordBuilder Member(int32_t id, int32_t order, uint8_t online, const std::string& title,
                     const std::string& name = "m") {
    return Org('[').I32(id).I32(order).U8(online).I32(0).I32(10 + id).U8(0).Text(name, 12).Text(title, 16).U16(0).U8(0);
}

class OrgPagesTest : public wintest::WindowFixtureOn<WindowsFixture> {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 2030; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        owner = std::make_unique<MenuWindow>(0, 0, 320, 540);
        org = std::make_unique<OrgPages>(owner.get());
    }
    void TearDown() override {
        org.reset();
        owner.reset();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    void Feed(const RecordBuilder& b) {
        Payload p(b);
        org->OnOrgMessage(p.View());
    }
    std::vector<int32_t> Ids() const {
        std::vector<int32_t> ids;
        for (const OrgMemberRow& r : org->members)
            if (r.id) ids.push_back(r.id);
        return ids;
    }
    void Info(uint8_t rank) { Feed(Org('Q').U8(1).U8(2).U8(3).Zeros(28).Text("Clan X", 12).U8(rank)); }
    std::unique_ptr<MenuWindow> owner;
    std::unique_ptr<OrgPages> org;
};

TEST_F(OrgPagesTest, MembersAreListedByRankThenOnlineThenOrder) {
    Feed(Member(1, 5, 1, "帮众"));
    Feed(Member(2, 9, 0, "帮主"));
    Feed(Member(3, 1, 1, "长老"));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 3, 1}));
    Feed(Member(4, 7, 1, "帮众"));      // same weight and state, later order: after 1
    Feed(Member(5, 5, 1, "帮众"));      // a tie with 1: the later arrival first
    Feed(Member(6, 1, 0, "帮众"));      // offline: after the online ones
    Feed(Member(7, 1, 1, "whatever"));  // weight 0: last
    EXPECT_EQ(Ids(), (std::vector<int32_t>{2, 3, 5, 1, 4, 6, 7}));
    EXPECT_EQ(org->member_bar->GetLineCount(), 0);  // seven rows fit the page of ten: nothing to scroll
}

TEST_F(OrgPagesTest, ASecondRecordReplacesTheRowInPlace) {
    Feed(Member(1, 1, 1, "帮主"));
    Feed(Member(2, 1, 1, "帮众"));
    Feed(Member(2, 1, 1, "副帮主", "renamed"));
    EXPECT_EQ(Ids(), (std::vector<int32_t>{1, 2}));
    EXPECT_STREQ(org->members[1].name, "renamed");
    EXPECT_EQ(org->members[1].weight, 90);
}

TEST_F(OrgPagesTest, RankIndexIsKeptInRange) {
    struct Case {
        uint8_t sent;
        int rank;
        const char* name;
    };
    for (Case c : {Case{0, 1, "帮众"}, Case{12, 9, "帮主"}, Case{5, 5, "香主"}, Case{255, 9, "帮主"}}) {
        SCOPED_TRACE(int(c.sent));
        Feed(Member(1, 1, 1, "帮众"));
        Info(c.sent);
        EXPECT_EQ(org->info.rank, c.rank);
        EXPECT_STREQ(org->info.rank_name, c.name);
        EXPECT_STREQ(org->info.name, "Clan");  // cut at its first blank
        EXPECT_TRUE(Ids().empty());            // the info record clears the rows
    }
}

TEST_F(OrgPagesTest, BrokenRecordsStayInsideTheirFields) {
    // Names and titles that fill their fields without a terminator.
    Feed(Org('[').I32(9).I32(0).U8(1).I32(0).I32(3).U8(0).Raw(std::string(12, 'n')).Raw(std::string(16, 't')));
    EXPECT_EQ(std::string(org->members[0].name), std::string(12, 'n'));
    EXPECT_EQ(std::string(org->members[0].title), std::string(16, 't'));
    // Cut records of every kind, and unknown kinds.
    for (char kind : {'P', 'Q', '[', '\\', ']', '^', '_', '`', 'O', 'a'}) {
        SCOPED_TRACE(kind);
        Feed(Org(kind));
        Feed(Org(kind).U8(7));
    }
    // A note longer than the memo takes, and one without an end.
    Feed(Org('P').Raw(std::string(3000, 'x')));
    EXPECT_LT(std::strlen(org->note->text), size_t(OrgPages::kNoteSize));
    // Records of id 0 list nothing; removals of absent ids change nothing.
    Feed(Member(0, 1, 1, "帮主"));
    Feed(Org(']').I32(0).U16(1).Text("j", 16));
    EXPECT_EQ(org->UsedJoins(), 0);
    const auto before = Ids();
    Feed(Org('_').I32(12345));
    EXPECT_EQ(Ids(), before);
    org->OnOrgMessage(RecordView());
}

TEST_F(OrgPagesTest, FullTablesDropNewcomers) {
    for (int i = 1; i <= OrgPages::kMemberRows; ++i) Feed(Member(i, i, 1, "帮主"));
    Feed(Member(999, 0, 1, "帮众"));
    EXPECT_EQ(org->UsedMembers(), OrgPages::kMemberRows);
    EXPECT_EQ(org->members[OrgPages::kMemberRows - 1].id, OrgPages::kMemberRows);
    Feed(Member(1000, 0, 1, "帮主"));  // outranks the last row: that row drops out
    EXPECT_EQ(org->members[0].id, 1000);
    EXPECT_EQ(org->members[OrgPages::kMemberRows - 1].id, OrgPages::kMemberRows - 1);
    for (int i = 1; i <= OrgPages::kJoinRows + 3; ++i) Feed(Org(']').I32(i).U16(5).Text("j", 16).U16(0).U8(0));
    EXPECT_EQ(org->UsedJoins(), OrgPages::kJoinRows);
    Feed(Org(']').I32(2).U16(77).Text("again", 16));  // present: ignored
    EXPECT_EQ(org->joins[1].level, 5);
    Feed(Org('`').I32(1));
    EXPECT_EQ(org->joins[0].id, 2);
    EXPECT_EQ(org->joins[OrgPages::kJoinRows - 1].id, 0);
}

// A list scrolled to its end loses a row: the bar keeps one line for each
// first row, and the end still shows a full page of the last rows.
TEST_F(OrgPagesTest, ARemovedRowKeepsTheListsEndAFullPage) {
    struct Case {
        const char* what;
        char removal;
        std::unique_ptr<ScrollBar> OrgPages::*bar;
        int OrgPages::*first;
        int (OrgPages::*used)() const;
    };
    const Case cases[] = {
        {"members", '_', &OrgPages::member_bar, &OrgPages::member_first, &OrgPages::UsedMembers},
        {"applications", '`', &OrgPages::join_bar, &OrgPages::join_first, &OrgPages::UsedJoins},
    };
    constexpr int kRows = 20;
    for (int i = 1; i <= kRows; ++i) {
        Feed(Member(i, i, 1, "帮主"));
        Feed(Org(']').I32(i).U16(5).Text("j", 16).U16(0).U8(0));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScrollBar& bar = *(org.get()->*c.bar);
        bar.ScrollLines(kRows);
        ASSERT_EQ(org.get()->*c.first, kRows - OrgPages::kShownRows);
        Feed(Org(c.removal).I32(kRows));
        const int used = (org.get()->*c.used)();
        ASSERT_EQ(used, kRows - 1);
        EXPECT_EQ(bar.GetLineCount(), used - OrgPages::kShownRows + 1);
        EXPECT_EQ(used - org.get()->*c.first, OrgPages::kShownRows) << "the end shows blanks below its last row";
    }
}

TEST_F(OrgPagesTest, DetailsTakeTheMembersOrder) {
    Feed(Member(4, 77, 1, "帮众"));
    Feed(Org('\\').I32(4).U8(1).I32(2).I32(3).Text("detail", 8));
    EXPECT_EQ(org->member_detail.order, 77);
    EXPECT_STREQ(org->member_detail.name, "detail");
    Feed(Org('_').I32(4));
    EXPECT_EQ(org->member_detail.id, 0);
}

TEST_F(OrgPagesTest, SubPageTabsSendTheirRequestOnlyOnAChange) {
    struct Case {
        int x;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {50, {}}, {150, {"org joinlist\r\n"}}, {200, {"org note\r\n"}}, {200, {}}, {30, {"org stutus\r\n"}},
    };
    int rebuilt = 0;
    org->on_sub_page = [&] { ++rebuilt; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(org->OnLButtonDown(c.x, 290, 0, At(c.x, 290)), 1);
        EXPECT_EQ(Sent(), c.lines);
    }
    EXPECT_EQ(rebuilt, 3);
}

TEST_F(OrgPagesTest, RightClickAsksAboutAMemberOnceAndOpensTheMenuByRank) {
    Info(9);
    Feed(Member(31, 1, 1, "帮众", "Ann"));
    g_hero->real_id = 99;
    EXPECT_EQ(org->OnRButtonDown(50, 345, 0, At(50, 345)), 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"org info 31\r\n"});
    EXPECT_TRUE(org->member_menu->IsOpen());
    EXPECT_EQ(org->member_menu->GetCount(), 4);
    org->OnRButtonDown(50, 345, 0, At(50, 345));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(org->OnRButtonDown(50, 400, 0, At(50, 400)), 0);  // an empty row
    Info(6);
    Feed(Member(32, 1, 1, "帮众"));
    org->member_menu->open = 0;
    org->OnRButtonDown(50, 345, 0, At(50, 345));
    EXPECT_EQ(Sent(), std::vector<std::string>{"org info 32\r\n"});
    EXPECT_FALSE(org->member_menu->IsOpen());
}

// A click on the member menu's first item (its arrow) opens the ranks beside
// the menu and keeps both open, as a pointer resting on it does.
TEST_F(OrgPagesTest, AClickOnTheMenusFirstItemOpensTheRanks) {
    Info(9);
    Feed(Member(31, 1, 1, "帮众", "Ann"));
    g_hero->real_id = 99;
    org->OnRButtonDown(50, 345, 0, At(50, 345));
    PopupMenu& menu = *org->member_menu;
    ASSERT_TRUE(menu.IsOpen());
    ASSERT_TRUE(menu.arrows[0]);
    // Without the frame pictures of the data the menu is as wide as its items would need.
    if (menu.width == 0) menu.width = menu.widest;
    const int ix = menu.x + 10, iy = menu.y + menu.row_height / 2;
    menu.OnMouseMove(0, At(ix, iy));  // the menu alone tracks the pointer
    org->member_submenu->open = 0;
    EXPECT_EQ(org->OnLButtonDown(ix, iy, 0, At(ix, iy)), 1);  // the owner stands at 0,0
    EXPECT_TRUE(menu.IsOpen()) << "the click closed the member menu";
    EXPECT_TRUE(org->member_submenu->IsOpen()) << "the click opened no ranks";
    EXPECT_EQ(org->member_submenu->x, menu.x + menu.width);
}

TEST_F(OrgPagesTest, MemberCommandsWaitForConfirmation) {
    struct Case {
        int value;
        bool appoint;
        const char* line;
        int text;
    };
    const Case cases[] = {
        {1, true, "org appoint 41.1\r\n", 1559}, {7, true, "org appoint 41.7\r\n", 1565},
        {9, true, "org appoint 41.7\r\n", 1567}, {12, true, "org appoint 41.8\r\n", 1570},
        {1, false, "org banish 41\r\n", 1571},   {2, false, "org demise 41\r\n", 1572},
    };
    // Nothing without a selected member.
    org->OnAppointMenu(1);
    org->OnMemberMenu(1);
    EXPECT_FALSE(org->confirm_box);
    Feed(Member(41, 1, 1, "帮众", "Bob"));
    org->member_selected = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        if (c.appoint)
            org->OnAppointMenu(c.value);
        else
            org->OnMemberMenu(c.value);
        EXPECT_TRUE(Sent().empty());
        ASSERT_TRUE(org->confirm_box);
        EXPECT_EQ(std::string(org->confirm_box->Text()), "line " + std::to_string(c.text));
        org->confirm_box->ConfirmFirst();
        EXPECT_EQ(Sent(), std::vector<std::string>{c.line});
    }
    org->OnAppointMenu(13);
    org->OnMemberMenu(3);
    EXPECT_FALSE(org->confirm_box->IsShown());
}

TEST_F(OrgPagesTest, ButtonsActOnTheSelection) {
    org->OnBefriend();
    org->OnInvite();
    org->OnJoinReply(1);
    EXPECT_TRUE(Sent().empty());
    Feed(Member(51, 1, 1, "帮众"));
    Feed(Org(']').I32(61).U16(5).Text("j", 16));
    org->member_selected = 0;
    org->join_selected = 0;
    org->OnBefriend();
    org->OnInvite();
    org->OnJoinReply(1);
    org->OnJoinReply(2);
    EXPECT_EQ(Sent(),
              (std::vector<std::string>{"friend + 51\r\n", "team + 51\r\n", "org accept 61\r\n", "org refuse 61\r\n"}));
}

TEST_F(OrgPagesTest, ReplaceTokenReplacesEveryToken) {
    struct Case {
        const char* text;
        const char* out;
    };
    for (Case c : {Case{"xxx joins", "Ann joins"}, Case{"xxx and xxx", "Ann and Ann"}, Case{"none", "none"},
                   Case{"xxxx", "Annx"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OrgPages::ReplaceToken(c.text, "xxx", "Ann"), c.out);
    }
    EXPECT_EQ(OrgPages::ReplaceToken(std::string(600, 'x'), "xxx", "yyyyyy").size(),
              size_t(OrgPages::kReplaceSize - 1));
}

TEST_F(OrgPagesTest, TitleListShowsAndHidesATitle) {
    g_roleAttr->SetTextEntry("T001", "Brave");
    g_roleAttr->SetTextEntry("T002", "Wise");
    org->ToggleTitles();
    ASSERT_TRUE(org->TitlesOpen());
    EXPECT_EQ(org->title_rows, 3);
    EXPECT_FALSE(org->OnTitlePress(10, 10));  // outside: not taken
    EXPECT_TRUE(org->OnTitlePress(OrgPages::kTitleX + 2, OrgPages::kTitleY + 2 * OrgPages::kTitleRowHeight + 1));
    EXPECT_FALSE(org->TitlesOpen());
    EXPECT_EQ(Sent(), std::vector<std::string>{"title show T002\r\n"});
    org->ToggleTitles();
    org->OnTitlePress(OrgPages::kTitleX + 2, OrgPages::kTitleY + 1);
    EXPECT_EQ(Sent(), std::vector<std::string>{"title hide\r\n"});
}

}  // namespace

// A chosen member or applicant stays chosen by who they are while the lists
// change around them: a command never goes to the one who moved into their
// row; when the chosen one leaves, the menu on them closes and nothing is sent.
TEST_F(OrgPagesTest, CommandsGoToTheChosenEntryWhileTheListChanges) {
    struct Case {
        const char* change;
        bool joins;
        RecordBuilder record;
        int command;       // banish (1) or demise (2) for members, accept (1) for applicants
        const char* line;  // "" nothing
    };
    const Case cases[] = {
        {"Ann leaves", false, Org('_').I32(31), 1, "org banish 33\r\n"},
        {"a new first member", false, Member(30, 0, 1, "帮众", "Eve"), 2, "org demise 33\r\n"},
        {"Dov leaves", false, Org('_').I32(34), 1, "org banish 33\r\n"},
        {"Cai leaves", false, Org('_').I32(33), 1, ""},
        {"Ann's application ends", true, Org('`').I32(21), 1, "org accept 23\r\n"},
        {"Cai's application ends", true, Org('`').I32(23), 1, ""},
    };
    const char* names[] = {"Ann", "Bea", "Cai", "Dov"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        Info(9);
        for (int i = 0; i < 4; ++i) {
            Feed(Member(31 + i, 1 + i, 1, "帮众", names[i]));
            Feed(Org(']').I32(21 + i).U16(5).Text(names[i], 16));
        }
        ASSERT_EQ(Ids(), (std::vector<int32_t>{31, 32, 33, 34}));
        (c.joins ? org->join_selected : org->member_selected) = 2;
        PopupMenu& menu = c.joins ? *org->join_menu : *org->member_menu;
        menu.Clear();
        menu.AddItem("item", 1, [](int) {});
        menu.ShowAt(10, 10);
        if (org->confirm_box) org->confirm_box->Show(false);
        Sent();
        Feed(c.record);
        EXPECT_EQ(menu.IsOpen(), *c.line != 0);
        if (c.joins) {
            org->OnJoinReply(c.command);
        } else {
            org->OnMemberMenu(c.command);
            if (org->confirm_box && org->confirm_box->IsShown()) org->confirm_box->ConfirmFirst();
        }
        EXPECT_EQ(Sent(), *c.line ? std::vector<std::string>{c.line} : std::vector<std::string>{});
    }
}
