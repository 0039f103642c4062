// The chat channel list, the chat box's scrolling, the drop amount and the
// incoming private mail (server message 77), hostile records included (through
// the dispatcher: tests/records/control/ChatChannelsTest.cpp).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "control/ChatChannels.h"
#include "control/ChatChannelsFixture.h"
#include "control/ChatCommand.h"
#include "control/MainBar.h"
#include "net/NetLink.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/NetTestUtil.h"
#include "ui/ChatBox.h"
#include "ui/TextBox.h"
#include "windows/GameWindows.h"
#include "windows/social/MenuChatWnd.h"
#include "windows/social/MenuDak.h"
#include "windows/social/MenuFriend.h"

namespace {

using Bytes = std::vector<uint8_t>;
using chat_channels_test::Mail;
using Lines = std::vector<std::string>;

class ChatChannelsTest : public ChatChannelsFixtureOn<ControlFixture> {};

TEST_F(ChatChannelsTest, PickingAnEntryMakesItTheCurrentChannel) {
    WinGame& g = *g_game;
    // Every entry is its own channel, the current one (0, "say") listed too.
    g.channel_list_open = 1;
    g.PickChannelEntry(3);
    EXPECT_EQ(g.channel, 3);
    EXPECT_EQ(g.GetChannelIndex(), 3);
    EXPECT_STREQ(g.ChannelWord(), "ct");
    EXPECT_EQ(g.channel_list_open, 0);
    EXPECT_STREQ(g.channel_label, g.channel_names[3]);
    // The same entry again keeps the channel; entry 0 goes back to "say".
    g.PickChannelEntry(3);
    EXPECT_EQ(g.GetChannelIndex(), 3);
    g.PickChannelEntry(0);
    EXPECT_EQ(g.GetChannelIndex(), 0);
    g.PickChannelEntry(8);
    EXPECT_STREQ(g.ChannelWord(), "vipchat");
    // Rows past the list are ignored.
    g.PickChannelEntry(9);
    g.PickChannelEntry(-1);
    EXPECT_EQ(g.GetChannelIndex(), 8);

    // A chat line then goes to the picked channel.
    g.PickChannelEntry(3);
    g.chat_typing = 1;
    OnChatInputEnter("hi");
    EXPECT_EQ(Sent(), Lines{"ct hi\r\n"});
}

TEST_F(ChatChannelsTest, ChannelButtonTogglesTheList) {
    EXPECT_EQ(OnChannelButton(), 1);
    EXPECT_EQ(g_game->channel_list_open, 1);
    EXPECT_EQ(g_game->channel_list_dirty, 1);
    EXPECT_EQ(OnChannelButton(), 1);
    EXPECT_EQ(g_game->channel_list_open, 0);
}

TEST_F(ChatChannelsTest, DropAmountSendsTheItemAndCount) {
    const struct {
        int id, amount;
        const char* sent;
    } cases[] = {{0x1a2b, 5, "drop 1a2b#5\r\n"}, {7, 1, "drop 7#1\r\n"}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.sent);
        g_game->drop_item_id = k.id;
        OnDropAmount(k.amount);
        EXPECT_EQ(Sent(), Lines{k.sent});
    }
}

TEST_F(ChatChannelsTest, ScrollingStopsAtTheOldestAndNewestLines) {
    ChatBox& box = *g_game->chat_box;
    FillChat(40);
    const int newest = box.view;
    EXPECT_EQ(g_game->ScrollChat(kChatScrollOlder), 1);
    EXPECT_EQ(g_game->chat_follows_newest, 0);
    EXPECT_EQ(box.scrolled_back, 1);
    for (int i = 0; i < 500; ++i) g_game->ScrollChat(kChatScrollOlder);
    EXPECT_EQ(box.back_view, box.ring.oldest);
    for (int i = 0; i < 500; ++i) g_game->ScrollChat(kChatScrollNewer);
    EXPECT_EQ(box.scrolled_back, 0);  // past the newest lines the scroll-back ends
    EXPECT_EQ(box.view, newest);
    g_game->ScrollChat(kChatScrollOlder);
    box.changed = 0;
    EXPECT_EQ(g_game->ScrollChat(kChatScrollNewest), 1);
    EXPECT_EQ(g_game->chat_follows_newest, 1);
    EXPECT_EQ(box.scrolled_back, 0);
    EXPECT_EQ(box.view, newest);
    EXPECT_EQ(box.changed, 1);
    // Unknown kinds do nothing and still answer 1.
    box.changed = 0;
    EXPECT_EQ(g_game->ScrollChat(7), 1);
    EXPECT_EQ(g_game->ScrollChat(-1), 1);
    EXPECT_EQ(box.changed, 0);
    // An empty box scrolls nowhere.
    box.Clear();
    for (int kind : {0, 1, 2}) EXPECT_EQ(g_game->ScrollChat(kind), 1);
}

// The wheel turned back (older) and then forward again as far: the panes
// show what they showed, and one more turn forward, at the newest lines, closes
// the scroll-back pane and the box follows the newest line again (the wheel
// could open the pane but never close it).
TEST_F(ChatChannelsTest, TheWheelForwardPastTheNewestLinesClosesTheScrollBackPane) {
    ChatBox& box = *g_game->chat_box;
    FillChat(40);
    const int newest = box.view;
    for (int i = 0; i < 3; ++i) g_game->ScrollChat(kChatScrollOlder);
    ASSERT_EQ(box.scrolled_back, 1);
    const int end = box.TopLineFor(box.back_rows);
    EXPECT_NE(box.back_view, end);
    for (int i = 0; i < 2; ++i) g_game->ScrollChat(kChatScrollNewer);
    EXPECT_EQ(box.back_view, end);
    EXPECT_EQ(box.scrolled_back, 1);
    EXPECT_EQ(g_game->chat_follows_newest, 0);
    box.changed = 0;
    g_game->ScrollChat(kChatScrollNewer);
    EXPECT_EQ(box.scrolled_back, 0);
    EXPECT_EQ(g_game->chat_follows_newest, 1);
    EXPECT_EQ(box.view, newest);
    EXPECT_EQ(box.changed, 1);
}

TEST_F(ChatChannelsTest, TheSectMapStopsTheScrolling) {
    FillChat(40);
    g_game->windows->dak = std::make_unique<MenuDak>(nullptr, 0, 0, 10, 10);
    g_game->windows->dak->Show(true);
    EXPECT_EQ(g_game->ScrollChat(kChatScrollOlder), 1);
    EXPECT_EQ(g_game->chat_box->scrolled_back, 0);
    EXPECT_EQ(g_game->chat_follows_newest, 1);
}

TEST_F(ChatChannelsTest, MailIsQueuedAndTheNextOneAskedFor) {
    Receive(Mail(1, 55, "2026-12-12 10:00:00", "Alice", "hello\x1b[31mred"));
    ASSERT_NE(Entry(55), nullptr);
    EXPECT_STREQ(Entry(55)->name, "Alice");
    ASSERT_EQ(Entry(55)->unread.size(), 1u);
    EXPECT_EQ(Entry(55)->unread.back(), "Alice 2026-12-12 10:00:00\nhellored");
    EXPECT_EQ(friends->pending_kind, 2);
    EXPECT_EQ(g_game->windows->screen.mail_kind, 1);
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});

    // The open chat with the sender shows it; no more mail waits.
    chat_wnd->SetPartner(56, "Bob");
    chat_wnd->Show(true);
    Receive(Mail(0, 56, "t", "Bob", "hi"));
    EXPECT_GT(chat_wnd->current_box->GetLineCount(), 0);
    ASSERT_NE(Entry(56), nullptr);
    EXPECT_EQ(Entry(56)->read.size(), 1u);
    EXPECT_TRUE(Entry(56)->unread.empty());
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatChannelsTest, BlacklistedAndSystemSenders) {
    const uint8_t black[] = {1, 66, 0, 0, 0, 'M', 0};
    friends->ApplyBlacklistRecord(RecordView(black, sizeof black));
    Receive(Mail(1, 66, "t", "Mallory", "spam"));
    EXPECT_TRUE(friends->strangers.empty());
    EXPECT_EQ(Sent(), Lines{"mail\r\n"}) << "the mail behind it still comes";

    const std::string systemNames[] = {"万事通   ", "万事通"};
    for (const std::string& name : systemNames) {
        SCOPED_TRACE(name);
        Receive(Mail(0, 1234, "t", name, "news"));
        ASSERT_FALSE(friends->strangers.empty());
        EXPECT_EQ(friends->strangers.back()->id, 0);
    }
    // Id 0 under an ordinary name is kept under id 0 too, and the next mail asked for.
    Receive(Mail(1, 0, "t", "Somebody", "hello"));
    EXPECT_EQ(friends->strangers.size(), 1u);
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});
}

TEST_F(ChatChannelsTest, TheMailButtonFetchesMailAndOpensTheWaitingChat) {
    Receive(Mail(0, 55, "t", "Alice", "hello"));
    ASSERT_FALSE(chat_wnd->IsShown());
    g_game->mail_fetch_pending = 1;
    OnMailButton();
    EXPECT_EQ(Sent(), Lines{"mail\r\n"});
    EXPECT_EQ(g_game->mail_fetch_pending, 0);
    EXPECT_TRUE(chat_wnd->IsShown()) << "the waiting private chat opens as well";
}

TEST_F(ChatChannelsTest, HostileMailRecordsStayInBounds) {
    struct Case {
        const char* what;
        Bytes bytes;
        int id;  // the sender the text is queued for (-1: dropped)
    };
    Bytes noNul = Mail(0, 9, std::string(19, 't'), std::string(12, 'n'), std::string(3000, 'x'));
    noNul.pop_back();
    Bytes cut = Mail(0, 9, "t", "name", "text");
    cut.resize(30);  // ends inside the name
    Bytes escapes = Mail(0, 9, "t", "n\x1b", "\x1b[1;3");
    const Case cases[] = {
        {"empty: nothing to store", {}, -1}, {"two bytes", {1, 9}, 9},
        {"cut in the name", cut, 9},         {"fields without terminators", noNul, 9},
        {"unfinished escapes", escapes, 9},  {"format marks", Mail(0, 9, "%s%n", "%n%n", "%s%s%s%n"), 9},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        friends->Open(0);
        Receive(k.bytes);
        if (k.id < 0) {
            EXPECT_TRUE(friends->strangers.empty());
            continue;
        }
        ASSERT_NE(Entry(k.id), nullptr);
        EXPECT_LE(std::strlen(Entry(k.id)->name), MailRecord::kNameSize);
        const std::string text = Last(k.id);
        EXPECT_LT(text.size(), MenuFriend::kMessageSize);
        EXPECT_EQ(text.find('\x1b'), std::string::npos);
    }
    Sent();
}

TEST_F(ChatChannelsTest, MailReadersCutOnWholeCharacters) {
    // The 12-byte name field ends two bytes into the fourth character, which
    // is dropped whole.
    const Bytes b = Mail(0, 1, "t", "a中中中中", "文");
    char name[MailRecord::kFieldOut];
    GetMailSenderName(RecordView(b.data(), b.size()), name, sizeof name);
    EXPECT_STREQ(name, "a中中中");
    char small[5];
    GetMailText(RecordView(b.data(), b.size()), small, sizeof small);
    EXPECT_STREQ(small, "文");
    GetMailSenderName(RecordView(b.data(), b.size()), small, sizeof small);
    EXPECT_STREQ(small, "a中");
}

}  // namespace
