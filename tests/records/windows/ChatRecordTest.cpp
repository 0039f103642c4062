// Chat records (67): channel switches, the blacklist, the cleaned and masked
// text, speech bubbles, the chat box line and the message log.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "net/BanFilter.h"
#include "records/RecordFeed.h"
#include "scene/RoleAttr.h"
#include "ui/ChatBox.h"
#include "windows/social/ChatRecord.h"
#include "windows/social/MenuChannel.h"
#include "windows/social/MenuFriend.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/social/MenuSysMsnLines.h"
#include "windows/social/TeamWindowsSupport.h"

namespace {

using record_feed::Feed;

using sysmsn_test::TabLines;

constexpr char kColon[] = "\xEF\xBC\x9A";  // the full-width colon

RecordBuilder Chat(int channel, int32_t sender, const std::string& text) {
    return RecordBuilder::Short(67).U8(uint8_t(channel)).I32(sender).Raw(text);
}

class ChatRecordTest : public teamtest::TeamWindowFixtureOn<GlobalsFixture> {
protected:
    void SetUp() override {
        TeamWindowFixture::SetUp();
        g_hero->real_id = 500;
        g_game->chat_box->Clear();
    }
    static std::vector<std::string> ChatLines() {
        std::vector<std::string> out;
        for (const auto& l : g_game->chat_box->lines) out.push_back(l.text);
        return out;
    }
    static std::string LastChat() {
        const auto lines = ChatLines();
        return lines.empty() ? std::string() : lines.back();
    }
    static MenuSysMsn& Log() { return *W().sys_msn; }
};

TEST_F(ChatRecordTest, ChannelSwitchesDropLinesOfChannelsThatAreOff) {
    // Before the server sent the switches every channel passes.
    Feed(Chat(2, 7, "early"));
    EXPECT_EQ(LastChat(), "#90early");
    W().channel = std::make_unique<MenuChannel>(nullptr, 0, 0, 0, 0);
    // A window made before the switches came (the toolbar's button) filters nothing yet.
    Feed(Chat(2, 7, "window made"));
    EXPECT_EQ(LastChat(), "#90window made");
    W().channel->SetChannelState(MenuChannel::RowOfChannel(1), 1);
    W().channel->SetChannelState(MenuChannel::RowOfChannel(6), -1);  // any non-zero is on
    struct Case {
        int channel;
        bool shown;
    };
    const Case cases[] = {{1, true}, {2, false}, {6, true},  {7, false}, {8, false},
                          {9, true}, {10, true}, {11, true}, {16, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.channel);
        g_game->chat_box->Clear();
        Feed(Chat(c.channel, 0, "text"));
        EXPECT_EQ(ChatLines().empty(), !c.shown);
    }
}

TEST_F(ChatRecordTest, TextIsCleanedOnEveryPath) {
    struct Case {
        const char* name;
        int channel;
        std::string text, chat, logged;
    };
    const Case cases[] = {
        {"channel icon codes go", 1, "a#95b#88c#99", "#89abc", "abc"},
        {"other codes stay", 1, "#87 #100", "#89#87 #100", "#87 #100"},
        {"a trailing colon gets an underscore", 1, std::string("say") + kColon, std::string("#89say") + kColon + "_",
         std::string("say") + kColon + "_"},
        {"the VIP channel files under GM", 9, "vip", "#97vip", "vip"},
        {"whispers print without an icon", 11, "psst", "psst", ""},
        {"a later #9 of the text is neutralised", 1, "x#9y", "#89x09y", "x#9y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().sys_msn.reset();
        Feed(Chat(c.channel, 0, c.text));
        EXPECT_EQ(LastChat(), c.chat);
        const int tab = MenuSysMsn::TabOfChannel(c.channel);
        if (tab < 0) {
            for (int t = 0; t < MenuSysMsn::kTabs; ++t) EXPECT_TRUE(TabLines(Log(), t).empty());
        } else {
            EXPECT_EQ(TabLines(Log(), tab), std::vector<std::string>{c.logged});
        }
    }
}

TEST_F(ChatRecordTest, TextsAreCutBeforeAnything) {
    // Only the first 299 bytes count: the icon code after them stays out.
    Feed(RecordBuilder::Long(67).U8(1).I32(0).Raw(std::string(297, 'a') + "#95"));
    std::string all;
    for (const std::string& l : ChatLines()) all += l;
    EXPECT_EQ(all, "#89" + std::string(297, 'a') + "09");
}

TEST_F(ChatRecordTest, PlayersWordsAreMaskedButNotSystemLines) {
    std::vector<uint8_t> list;
    for (char c : std::string("foo")) list.push_back(uint8_t(~uint8_t(c)));
    g_game->ban_str_filter->SetList(list.data(), list.size());
    Feed(Chat(1, 7, "a foo"));
    EXPECT_EQ(LastChat(), "#89a ***");
    Feed(Chat(1, 0, "a foo"));
    EXPECT_EQ(LastChat(), "#89a foo");
    Feed(Chat(10, 7, "a foo"));
    EXPECT_EQ(LastChat(), "#98a foo");
}

TEST_F(ChatRecordTest, LocalAndTeamSpeechShowsABubble) {
    Person* bob = AddPerson(4, 40, 77);
    bob->is_player = 1;
    Person* npc = AddPerson(5, 88, 0);
    struct Case {
        const char* name;
        int channel;
        int32_t sender;
        std::string text;
        Person* speaker;
        std::string bubble;
    };
    const Case cases[] = {
        {"after the name marker", 6, 77, std::string("Bob\x1b]") + kColon + "hi there", bob, "hi there"},
        {"after the plain marker", 7, 77, "Bob- : yo", bob, "yo"},
        {"after the name marker with a plain colon", 6, 88, "Npc\x1b]: hello", npc, "hello"},
        {"no marker: the whole text", 16, 77, "plain", bob, "plain"},
        {"the player's own speech", 6, 500, "Me- : mine", g_hero, "mine"},
        {"an actor found by its id only takes the name marker", 6, 88, "Npc- : hey", npc, "Npc- : hey"},
        {"a link shows only its name", 6, 77, "see \t+77,Bob=x- now", bob, "see Bob now"},
        {"a link without its end mark cuts the bubble", 6, 77, "see \t*1,Axe=2 now", bob, "see "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::memset(c.speaker->speech, 0, sizeof c.speaker->speech);
        c.speaker->speech_timer = 0;
        Feed(Chat(c.channel, c.sender, c.text));
        EXPECT_EQ(std::string(c.speaker->speech), c.bubble);
        EXPECT_EQ(c.speaker->speech_timer, 1);
    }
    // Channels other than local and team, and speech of no player, show none.
    bob->speech_timer = 0;
    Feed(Chat(1, 77, "Bob- : chat"));
    Feed(Chat(10, 77, "Bob- : system"));
    EXPECT_EQ(bob->speech_timer, 0);
}

TEST_F(ChatRecordTest, UnmovedLocalSpeechKeepsItsOwnIconAndNoTab) {
    Person* bob = AddPerson(4, 40, 77);
    bob->is_player = 1;
    Feed(Chat(16, 77, "moved"));
    EXPECT_EQ(LastChat(), "#94moved");
    EXPECT_EQ(TabLines(Log(), MenuSysMsn::TabOfChannel(6)), std::vector<std::string>{"moved"});
    // Its own icon code (104) is longer than the chat box reads (it showed
    // icon 10 and a stray "4"): the line goes without an icon.
    Feed(Chat(16, 0, "stays"));
    EXPECT_EQ(LastChat(), "stays");
    EXPECT_EQ(TabLines(Log(), MenuSysMsn::TabOfChannel(6)).size(), 1u);
}

TEST_F(ChatRecordTest, WhispersSetTheReplyTarget) {
    Feed(Chat(11, 321, "psst"));
    EXPECT_EQ(g_roleAttr->whisper_id, 321);
    EXPECT_EQ(g_game->chat_box->lines.back().line_value, 321);
}

TEST_F(ChatRecordTest, BlacklistedPlayersAreNotHeard) {
    Person* bob = AddPerson(4, 40, 77);
    bob->is_player = 1;
    Feed(RecordBuilder::Short(32).U8(1).I32(77).Text("Bob", 19));
    ASSERT_TRUE(W().friends);
    ASSERT_TRUE(W().friends->IsBlacklisted(77));
    Feed(Chat(6, 77, "Bob- : hello"));
    EXPECT_TRUE(ChatLines().empty());
    EXPECT_EQ(bob->speech_timer, 0);
}

}  // namespace
