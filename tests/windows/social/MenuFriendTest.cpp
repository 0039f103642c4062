// The friend window and its model: friend records (70), blacklist records
// (32), queued private messages, the order and colours of the friend list, the
// pending chat and the mail mark, and the window's actions.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "core/TextTable.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/PictureFixtures.h"
#include "support/WindowsFixture.h"
#include "ui/IconListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/PopupMenu.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowTestSupport.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuFind.h"
#include "windows/social/MenuFriend.h"

namespace {

using picture_test::MakeFrame;
using wintest::At;
using wintest::Sent;
using Lines = std::vector<std::string>;

// A friend record's payload (from record byte 7) for a new friend (`known`
// false) or one already listed: the text fields at their two layouts.
std::vector<uint8_t> FriendPayload(bool known, uint8_t notice, const std::string& text1, const std::string& text2,
                                   const std::string& name) {
    const size_t t2 = known ? 18 : 12, nameAt = known ? 42 : 22;
    const size_t w1 = known ? 12 : 6, w2 = known ? 24 : 10;
    std::vector<uint8_t> p(nameAt + 20, 0);
    p[1] = notice;
    p[2] = 3;   // info2
    p[3] = 4;   // info3
    p[4] = 40;  // info_word
    std::copy_n(text1.begin(), std::min(text1.size(), w1), p.begin() + 6);
    std::copy_n(text2.begin(), std::min(text2.size(), w2), p.begin() + long(t2));
    std::copy_n(name.begin(), std::min(name.size(), size_t(19)), p.begin() + long(nameAt));
    return p;
}

class MenuFriendTest : public wintest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        std::string table = "xx\r\n";
        for (int i = 1; i <= 1712; ++i) table += "line " + std::to_string(i) + "\r\n";
        LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
        InstallFakeClock(100000);
        // The list icons and a background that gives the window its size.
        std::string err;
        auto tca = [&](int w, int h) {
            return BuildTca(std::vector<RgbaImage>{MakeFrame(w, h, 2), MakeFrame(w, h, 3)}, false, 0, 0, &err);
        };
        {
            picture_test::MemoryPack pack(
                "menu/friend.dat", {{"menu/friend/friendback.tcb", BuildTcb(MakeFrame(230, 330, 1), false, 0, 0, &err)},
                                    {"menu/friend/notice.tca", tca(12, 12)},
                                    {"menu/friend/messagecome.tca", tca(12, 12)}});
            g_game->windows->friends = std::make_unique<MenuFriend>(nullptr, 0, 0, 0, 0);
        }
        f = g_game->windows->friends.get();
        f->Open(0);
        Sent();
    }
    void TearDown() override {
        RemoveFakeClock();
        FreeTextTable();
        WindowFixture::TearDown();
    }
    void AddFriend(int id, const std::string& name, uint8_t notice = 0) {
        auto p = FriendPayload(f->IsFriend(id), notice, "word", "more", name);
        f->UpdateFriend(id, RecordView(p.data(), p.size()));
    }
    void Black(uint8_t kind, int id, const std::string& name) {
        std::vector<uint8_t> r = {kind, uint8_t(id), uint8_t(id >> 8), 0, 0};
        r.insert(r.end(), name.begin(), name.end());
        r.push_back(0);
        f->ApplyBlacklistRecord(RecordView(r.data(), r.size()));
    }
    Lines Names() const {
        Lines out;
        for (int r = 0; r < f->friend_list->GetRowCount(); ++r) out.push_back(f->friend_list->GetCell(r, 0));
        return out;
    }
    MenuChatWnd& Chat() { return *g_game->windows->chat_wnd; }
    MenuFriend* f = nullptr;
};

TEST_F(MenuFriendTest, FriendRecordsReadTheirFieldsAtTheLayoutOfNewOrKnownFriends) {
    AddFriend(7, "Alice two");
    ASSERT_EQ(f->friends.size(), 1u);
    const FriendEntry& e = *f->friends[0];
    EXPECT_STREQ(e.name, "Alice two");
    EXPECT_STREQ(e.text1, "word");  // 6 bytes at 6
    EXPECT_STREQ(e.text2, "more");  // 10 bytes at 12
    EXPECT_EQ(e.info2, 3);
    EXPECT_EQ(e.info3, 4);
    EXPECT_EQ(e.info_word, 40);
    EXPECT_EQ(f->friend_list->GetRowColor(0), MenuFriend::kOfflineColor);

    // Known now: the fields come from 6, 18 and 42, and a blank ends a text field.
    auto p = FriendPayload(true, 1, "one two", "three four", "Alicia");
    f->UpdateFriend(7, RecordView(p.data(), p.size()));
    ASSERT_EQ(f->friends.size(), 1u);
    EXPECT_STREQ(e.name, "Alicia");
    EXPECT_STREQ(e.text1, "one");
    EXPECT_STREQ(e.text2, "three");
    EXPECT_EQ(Names(), Lines{"Alicia"});
    EXPECT_EQ(f->friend_list->GetRowIcon(0), MenuFriend::kNoticeIcon);
}

TEST_F(MenuFriendTest, ShortAndHostileFriendRecordsStayInBounds) {
    const std::vector<uint8_t> cases[] = {{}, {0, 1}, std::vector<uint8_t>(30, 0xFF), std::vector<uint8_t>(200, '\n')};
    int id = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(id);
        f->UpdateFriend(id, RecordView(c.data(), c.size()));
        f->SetFriendDetails(id, RecordView(c.data(), c.size()));
        ASSERT_TRUE(f->IsFriend(id));
        const FriendEntry& e = *f->friends.back();
        EXPECT_LT(std::strlen(e.name), StrangerEntry::kNameSize);
        EXPECT_EQ(std::strchr(e.name, '\n'), nullptr);  // names go back into command lines
        ++id;
    }
    EXPECT_EQ(f->friend_list->GetRowCount(), int(f->friends.size()));
}

TEST_F(MenuFriendTest, TheKnowItAllComesFirstOnlyWhileFirstOnlineAndIdZero) {
    AddFriend(0, MenuFriend::kKnowItAllName);
    EXPECT_EQ(f->friends[0]->online, 1);
    EXPECT_EQ(f->friend_list->GetRowColor(0), MenuFriend::kKnowItAllColor);
    AddFriend(5, "off");
    AddFriend(6, "on");
    AddFriend(8, "bright");
    f->SetFriendOnline(6, true);
    f->SetFriendOnline(8, true);
    f->SetFriendHighlight(8, true);
    EXPECT_EQ(Names(), (Lines{MenuFriend::kKnowItAllName, "bright", "on", "off"}));
    const uint32_t colours[] = {MenuFriend::kKnowItAllColor, MenuFriend::kHighlightColor, MenuFriend::kOnlineColor,
                                MenuFriend::kOfflineColor};
    for (int r = 0; r < 4; ++r) EXPECT_EQ(f->friend_list->GetRowColor(r), colours[r]) << r;

    // Offline, it falls behind the online ones; a row 0 of pass 1 keeps the
    // default colour.
    f->SetFriendOnline(0, false);
    EXPECT_EQ(Names(), (Lines{"bright", "on", MenuFriend::kKnowItAllName, "off"}));
    EXPECT_EQ(f->friend_list->GetRowColor(0), MenuFriend::kOnlineColor);
    // A change for an id that is no friend still sorts.
    f->SetFriendHighlight(6, true);
    f->SetFriendOnline(999, true);
    EXPECT_EQ(Names(), (Lines{"bright", "on", MenuFriend::kKnowItAllName, "off"}));
}

TEST_F(MenuFriendTest, SortingKeepsTheSelectedFriendAndTheRowIcons) {
    AddFriend(1, "a");
    AddFriend(2, "b", 1);
    f->selected_friend = 1;  // b
    f->SetFriendOnline(2, true);
    EXPECT_EQ(Names(), (Lines{"b", "a"}));
    EXPECT_EQ(f->selected_friend, 0);
    EXPECT_EQ(f->friend_list->GetRowIcon(0), MenuFriend::kNoticeIcon);
    EXPECT_EQ(f->friend_list->GetRowIcon(1), -1);
}

TEST_F(MenuFriendTest, MessagesMakeStrangersAndFollowThemIntoTheFriendList) {
    // A message from nobody known makes a stranger with the new-message icon,
    // also while the chat window is open with someone else.
    Chat().SetPartner(99, "other");
    Chat().Show(true);
    for (int k = 0; k < 3; ++k) f->QueueMessage(40, "Carol", ("text " + std::to_string(k)).c_str(), false);
    ASSERT_TRUE(f->IsStranger(40));
    EXPECT_EQ(f->stranger_list->GetRowIcon(0), MenuFriend::kStrangerMessageIcon);
    EXPECT_EQ(f->strangers[0]->unread.size(), 3u);
    EXPECT_TRUE(f->FindPendingChat());
    EXPECT_EQ(f->pending_kind, 2);

    // Becoming a friend: the stranger goes, its texts end the friend's history.
    AddFriend(40, "Carol");
    EXPECT_FALSE(f->IsStranger(40));
    EXPECT_EQ(f->stranger_list->GetRowCount(), 0);
    const FriendEntry& e = *f->friends[0];
    EXPECT_EQ(e.read, (std::deque<std::string>{"text 0", "text 1", "text 2"}));
    EXPECT_TRUE(e.unread.empty());
    EXPECT_EQ(f->friend_list->GetRowIcon(0), -1);
    EXPECT_FALSE(f->FindPendingChat());
    EXPECT_EQ(g_game->windows->screen.mail_kind, 0);
}

TEST_F(MenuFriendTest, AMessageFromTheOpenChatPartnerIsReadAtOnce) {
    AddFriend(5, "Dan");
    Chat().SetPartner(5, "Dan");
    Chat().Show(true);
    f->QueueMessage(5, "Dan", "hello", true);
    EXPECT_EQ(f->friends[0]->read.size(), 1u);
    EXPECT_EQ(f->friend_list->GetRowIcon(0), -1);
    // The partner of the shown chat is never the pending one.
    f->friends[0]->AddUnread("late");
    EXPECT_FALSE(f->FindPendingChat());
    Chat().Show(false);
    EXPECT_TRUE(f->FindPendingChat());
    EXPECT_EQ(f->pending_kind, 1);
    EXPECT_EQ(f->pending_id, 5);
}

TEST_F(MenuFriendTest, QueuedTextsAreCutAndQueuesBounded) {
    f->QueueMessage(3, "Eve", std::string(400, 'x').c_str(), false);
    EXPECT_EQ(f->strangers[0]->unread.back().size(), MenuFriend::kMessageSize - 1);
    for (size_t k = 0; k < StrangerEntry::kMaxTexts + 5; ++k) f->QueueMessage(3, "Eve", "y", false);
    EXPECT_EQ(f->strangers[0]->unread.size(), StrangerEntry::kMaxTexts);
}

// Records that name ever new players must not grow the lists without end: a
// full friend or black list takes no one new, a full stranger list lets its
// oldest stranger go (not the partner of the open chat).
TEST_F(MenuFriendTest, ListsFedByTheServerStayWithinTheirCaps) {
    const int friendCap = MenuFriend::kMaxFriends, blackCap = MenuFriend::kMaxBlacklist;
    const int strangerCap = MenuFriend::kMaxStrangers;
    for (int id = 1; id <= friendCap + 5; ++id) AddFriend(id, "f" + std::to_string(id));
    EXPECT_EQ(f->friends.size(), size_t(friendCap));
    EXPECT_EQ(f->friend_list->GetRowCount(), friendCap);
    EXPECT_FALSE(f->IsFriend(friendCap + 1));
    AddFriend(1, "renamed");  // a listed friend still changes
    EXPECT_STREQ(f->friends[0]->name, "renamed");

    for (int id = 1; id <= blackCap + 3; ++id) Black(1, 20000 + id, "b");
    EXPECT_EQ(f->blacklist.size(), size_t(blackCap));
    EXPECT_EQ(f->black_list->GetRowCount(), blackCap);

    Chat().SetPartner(30001, "s1");
    Chat().Show(true);
    for (int id = 1; id <= strangerCap + 3; ++id)
        f->QueueMessage(30000 + id, ("s" + std::to_string(id)).c_str(), "hi", id == 1);
    EXPECT_EQ(f->strangers.size(), size_t(strangerCap));
    EXPECT_EQ(f->stranger_list->GetRowCount(), strangerCap);
    EXPECT_TRUE(f->IsStranger(30001));   // the open chat's partner stays
    EXPECT_FALSE(f->IsStranger(30002));  // the oldest others went
    EXPECT_FALSE(f->IsStranger(30004));
    EXPECT_TRUE(f->IsStranger(30005));
    EXPECT_TRUE(f->IsStranger(30000 + strangerCap + 3));  // the newest came in
}

TEST_F(MenuFriendTest, BlacklistRecords) {
    AddFriend(9, "Frank");
    struct Step {
        uint8_t kind;
        int id;
        Lines rows;
    };
    const Step steps[] = {
        {1, 9, {"Frank"}},           // a blacklisted friend leaves the friend list
        {1, 9, {"Frank", "Frank"}},  // twice gives two rows
        {7, 9, {"Frank", "Frank"}},  // an unknown kind is ignored
        {0, 9, {"Frank"}},           // removal takes the first
        {0, 4, {"Frank"}},           // an unknown id changes nothing
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(int(s.kind));
        Black(s.kind, s.id, "Frank");
        Lines rows;
        for (int r = 0; r < f->black_list->GetRowCount(); ++r) rows.push_back(f->black_list->GetCell(r, 0));
        EXPECT_EQ(rows, s.rows);
        EXPECT_EQ(f->blacklist.size(), s.rows.size());
    }
    EXPECT_FALSE(f->IsFriend(9));
    EXPECT_TRUE(f->IsBlacklisted(9));
}

TEST_F(MenuFriendTest, BlacklistingAFriendIsRefusedForOneselfTwiceOrAFullList) {
    AddFriend(g_hero->id, "Me");
    AddFriend(20, "Gil");
    AddFriend(21, "Hal");
    Black(1, 21, "Hal");
    AddFriend(21, "Hal");
    struct Case {
        int index;
        int fill;  // extra blacklist entries first
        const char* banner;
        Lines sent;
    };
    const Case cases[] = {
        {0, 0, "Can not add yourself to Black List", {}},
        {2, 0, "This player is in the Black List", {}},
        {1, 49, "You Black List is Full", {}},
        {1, 0, "", {"black + 20 Gil\r\n", "friend - 20\r\n"}},
        {7, 0, "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        while (f->blacklist.size() > 1) f->RemoveBlacklistAt(int(f->blacklist.size()) - 1);
        for (int k = 0; k < c.fill; ++k) Black(1, 500 + k, "x");
        g_game->notice_banner->text.clear();
        f->BlacklistFriendAt(c.index);
        EXPECT_EQ(g_game->notice_banner->text, c.banner);
        EXPECT_EQ(Sent(), c.sent);
    }
}

TEST_F(MenuFriendTest, ShowingSendsOneRefreshInTenSeconds) {
    g_fakeNow = 5000;  // the first showing asks also early in the run
    f->Show(true);
    f->Show(false);
    g_fakeNow += 5000;
    f->Show(true);
    EXPECT_EQ(Sent(), Lines{"friend refresh\r\n"});
    f->Show(false);
    g_fakeNow += 6000;
    f->Show(true);
    f->Show(true);  // already shown
    EXPECT_EQ(Sent(), Lines{"friend refresh\r\n"});
}

TEST_F(MenuFriendTest, TabStripAndButtonsPerTab) {
    struct Case {
        int rx;
        int tab;  // -1: no tab change
    };
    const Case cases[] = {{24, 0}, {81, 1}, {138, 2}, {23, -1}, {195, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rx);
        f->SelectTab(2);
        f->OnLButtonDown(0, At(f->x + c.rx, f->y + 40));
        EXPECT_EQ(f->tab, c.tab < 0 ? 2 : c.tab);
    }
    auto enabled = [this] {
        std::vector<bool> out;
        for (MenuButton* b : f->active) out.push_back(b && b->state != StateButton::kDisabled);
        return out;
    };
    // The buttons a page shows captioned Add (line 153): the friends' and the blacklist's.
    auto adds = [this] {
        int n = 0;
        for (MenuButton* b : f->active) n += b && (b == f->find_button.get() || b == f->black_add_button.get());
        return n;
    };
    f->SelectTab(1);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false, false, false, false, true, true}));
    // The blacklist page has one Add: the blacklist's; the friends' is not there.
    f->SelectTab(2);
    EXPECT_EQ(f->active[2], f->black_add_button.get());
    EXPECT_EQ(f->active[0], nullptr);
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, true, false, false, false, true, true}));
    EXPECT_EQ(adds(), 1);
    f->SelectTab(0);
    EXPECT_EQ(enabled(), std::vector<bool>(8, true));
    EXPECT_EQ(f->active[0], f->find_button.get());
}

TEST_F(MenuFriendTest, RightClicksOpenTheMenusOrCloseTheWindow) {
    AddFriend(11, "Ivy");
    f->Show(true);
    const int listX = f->x + 30, rowY = f->y + 67 + 3;
    f->OnRButtonDown(0, At(listX, rowY));
    EXPECT_TRUE(f->friend_menu->IsOpen());
    EXPECT_EQ(f->selected_friend, 0);
    // Without a rank that may invite, no organisation entry.
    EXPECT_EQ(f->friend_menu->GetCount(), 7);
    f->friend_menu->open = 0;
    f->OnRButtonDown(0, At(listX, f->y + 67 + 140));  // below the last row
    EXPECT_TRUE(f->empty_menu->IsOpen());
    EXPECT_TRUE(f->IsShown());
    f->OnRButtonDown(0, At(f->x + 5, f->y + 250));  // outside the list
    EXPECT_FALSE(f->IsShown());
}

TEST_F(MenuFriendTest, OpeningAChatShowsUnreadTextsAndTheWholeHistory) {
    AddFriend(12, "Jo");
    f->friends[0]->AddRead("old");
    f->QueueMessage(12, "Jo", "new 1", false);
    f->QueueMessage(12, "Jo", "new 2", false);
    EXPECT_EQ(f->friend_list->GetRowIcon(0), MenuFriend::kFriendMessageIcon);
    f->selected_friend = 0;
    f->OpenFriendChat();
    MenuChatWnd& chat = Chat();
    EXPECT_TRUE(chat.IsShown());
    EXPECT_EQ(chat.partner_id, 12);
    EXPECT_STREQ(chat.title, "line 1482 Jo");
    EXPECT_EQ(chat.current_box->GetLineCount(), 4);  // two texts, each with an empty line
    EXPECT_EQ(chat.history_box->GetLineCount(), 6);
    EXPECT_TRUE(f->friends[0]->unread.empty());
    EXPECT_EQ(f->friend_list->GetRowIcon(0), -1);
    EXPECT_EQ(g_game->windows->screen.mail_kind, 0);
}

TEST_F(MenuFriendTest, ThePendingChatOpensFromTheMailMark) {
    f->QueueMessage(30, "Kim", "hi", false);
    f->UpdateMailMark();
    GameScreenState& s = g_game->windows->screen;
    EXPECT_EQ(s.mail_kind, 1);
    EXPECT_EQ(s.blink_state, 5);
    f->OpenPendingChat();
    EXPECT_TRUE(Chat().IsShown());
    EXPECT_EQ(Chat().partner_id, 30);
    EXPECT_EQ(s.mail_kind, 0);
    EXPECT_EQ(s.blink_state, 4);
    EXPECT_EQ(s.blink_start, 0u);
}

// Blacklisting a stranger takes the friend menu's road: the server is asked
// (it keeps the list from one login to the next, at most fifty), oneself, a
// player already on the list and a full list are refused with their notices,
// and the entry comes with the server's record, which takes the stranger off
// his list.
TEST_F(MenuFriendTest, StrangerMenuAsksTheServerToBlacklist) {
    f->QueueMessage(g_hero->id, "Me", "hi", true);
    f->QueueMessage(31, "Lou", "hi", true);
    f->QueueMessage(32, "Kit", "hi", true);
    {
        // Kit came onto the list while he stayed a stranger (blacklisted elsewhere).
        auto kit = std::make_unique<BlacklistEntry>();
        kit->id = 32;
        f->AddBlacklistEntry(std::move(kit));
    }
    struct Case {
        const char* name;
        int32_t id;
        int fill;  // extra blacklist entries first
        const char* banner;
        Lines sent;
    };
    const Case cases[] = {
        {"oneself", g_hero->id, 0, "Can not add yourself to Black List", {}},
        {"already on the list", 32, 0, "This player is in the Black List", {}},
        {"a full list", 31, 49, "You Black List is Full", {}},
        {"a stranger", 31, 0, "", {"black + 31 Lou\r\n"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        while (f->blacklist.size() > 1) f->RemoveBlacklistAt(int(f->blacklist.size()) - 1);
        for (int k = 0; k < c.fill; ++k) Black(1, 500 + k, "x");
        g_game->notice_banner->text.clear();
        f->BlacklistStrangerAt(f->FindStrangerIndex(c.id));
        EXPECT_EQ(g_game->notice_banner->text, c.banner);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(int(f->blacklist.size()), 1 + c.fill) << "the list changed before the server answered";
    }
    ASSERT_TRUE(f->IsStranger(31));
    Black(1, 31, "Lou");
    EXPECT_TRUE(f->IsBlacklisted(31));
    EXPECT_FALSE(f->IsStranger(31)) << "the blacklisted player stays among the strangers";
}

// When the 101st stranger writes, the oldest goes; a stranger chosen for the
// open stranger menu stays chosen (by who he is, not by his row), and the
// menu's Blacklist asks for him.
TEST_F(MenuFriendTest, TheStrangerChosenStaysChosenWhenTheOldestGoes) {
    for (int id = 101; id < 101 + MenuFriend::kMaxStrangers; ++id)
        f->QueueMessage(id, ("p" + std::to_string(id)).c_str(), "hi", true);
    f->selected_stranger = f->FindStrangerIndex(105);
    ASSERT_EQ(f->selected_stranger, 4);
    f->QueueMessage(999, "Newcomer", "hi", true);
    ASSERT_FALSE(f->IsStranger(101)) << "the oldest stranger stayed";
    ASSERT_EQ(f->selected_stranger, f->FindStrangerIndex(105));
    f->BlacklistStrangerAt(f->selected_stranger);
    EXPECT_EQ(Sent(), Lines{"black + 105 p105\r\n"});
    // The chosen stranger himself going leaves no choice behind.
    f->RemoveStrangerAt(f->selected_stranger);
    EXPECT_EQ(f->selected_stranger, -1);
}

TEST_F(MenuFriendTest, OpenForgetsEverything) {
    AddFriend(1, "a");
    f->QueueMessage(2, "b", "t", false);
    Black(1, 3, "c");
    f->SelectTab(2);
    f->Open(0);
    EXPECT_TRUE(f->friends.empty() && f->strangers.empty() && f->blacklist.empty());
    EXPECT_EQ(f->friend_list->GetRowCount() + f->stranger_list->GetRowCount() + f->black_list->GetRowCount(), 0);
    EXPECT_EQ(f->tab, 0);
    EXPECT_EQ(f->selected_friend, -1);
}

}  // namespace

// The friend chosen for the open friend menu stays chosen by who he is while
// the list changes around him: the menu's Blacklist asks for him, never for
// the friend who moved into his row; when he himself goes, the menu closes and
// nothing is asked.
TEST_F(MenuFriendTest, TheFriendChosenStaysChosenWhileTheListChanges) {
    struct Case {
        const char* change;
        std::function<void(MenuFriend&)> apply;
        Lines sent;
    };
    const Case cases[] = {
        {"Ann removed", [](MenuFriend& m) { m.RemoveFriend(31); }, {"black + 33 Cai\r\n", "friend - 33\r\n"}},
        {"Dov removed", [](MenuFriend& m) { m.RemoveFriend(34); }, {"black + 33 Cai\r\n", "friend - 33\r\n"}},
        {"Dov comes online first",
         [](MenuFriend& m) { m.SetFriendOnline(34, true); },
         {"black + 33 Cai\r\n", "friend - 33\r\n"}},
        {"Cai removed", [](MenuFriend& m) { m.RemoveFriend(33); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        f->Open(0);
        Sent();
        int id = 31;
        for (const char* name : {"Ann", "Bea", "Cai", "Dov"}) AddFriend(id++, name);
        ASSERT_EQ(Names(), (Lines{"Ann", "Bea", "Cai", "Dov"}));
        f->Show(true);
        f->OnRButtonDown(0, At(f->x + 30, f->y + 67 + 3 + 2 * f->friend_list->row_height));  // on Cai
        ASSERT_EQ(f->selected_friend, 2);
        ASSERT_TRUE(f->friend_menu->IsOpen());
        Sent();  // the refresh of the showing
        c.apply(*f);
        EXPECT_EQ(f->friend_menu->IsOpen(), !c.sent.empty());
        f->BlacklistFriendAt(f->selected_friend);  // what the menu's Blacklist item does
        EXPECT_EQ(Sent(), c.sent);
    }
}
