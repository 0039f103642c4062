// The chat command line: each chat form and console word and the line it sends,
// over-long and empty lines, and UTF-8 cut at the limits (the state the console
// words change, the application's among it: tests/app/control/ChatCommandTest.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "control/ChatCommand.h"
#include "control/ChatCommandFixture.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/TempLog.h"
#include "net/NetLink.h"
#include "platform/ProgramDir.h"
#include "scene/DebugOverlay.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/ParticleSystem.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "support/ControlFixture.h"
#include "support/NetTestUtil.h"
#include "ui/ChatBox.h"
#include "ui/ChatInput.h"
#include "ui/NoticeBanner.h"

namespace {

using Lines = std::vector<std::string>;

class ChatCommandTest : public ChatCommandFixtureOn<ControlFixture> {};

TEST_F(ChatCommandTest, PrefixesPickTheChannel) {
    struct Case {
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {"~~a b", "ct a b\r\n"}, {"~～a", "ct a\r\n"},      {"~a", "chat a\r\n"}, {"!!word", "ot word\r\n"},
        {"!！a", "ot a\r\n"},    {"!word", "say word\r\n"}, {"@@a", "ft a\r\n"},  {"@◎a", "ft a\r\n"},
        {"@a", "tt a\r\n"},      {"～～a", "ct a\r\n"},     {"～~a", "ct a\r\n"}, {"～a", "chat a\r\n"},
        {"！！a", "ot a\r\n"},   {"！!a", "ot a\r\n"},      {"！a", "say a\r\n"}, {"◎◎a", "ft a\r\n"},
        {"◎@a", "ft a\r\n"},     {"◎a", "tt a\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        Enter(k.typed);
        EXPECT_EQ(Sent(), Lines{k.sent});
    }
}

TEST_F(ChatCommandTest, SlashFormsSendMailOrTheRawLine) {
    struct Case {
        const char* typed;
        Lines sent;
    };
    const Case cases[] = {
        {"/12 hello there", {"mail 12 hello there\r\n"}},
        {"/12", {"12\r\n"}},
        // A number past int is held at its largest value, never undefined.
        {"/99999999999999999999 hi", {"mail 2147483647 hi\r\n"}},
        {"/who", {"who\r\n"}},
        {"/张三(42)hi", {"mail 42 hi\r\n"}},
        {"/张三 no id", {"张三 no id\r\n"}},
        {"/张三(0)x", {"张三(0)x\r\n"}},
        {"/李四(42)hi", {}},  // the name does not go with the id
        {"/张三(43)hi", {}},
    };
    std::snprintf(g_game->whisper_history[3].name, sizeof g_game->whisper_history[3].name, "%s", "张三");
    g_game->whisper_history[3].id = 42;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        g_game->chat_box->Clear();
        Enter(k.typed);
        EXPECT_EQ(Sent(), k.sent);
        if (k.sent.empty()) {
            EXPECT_EQ(LastChatLine(), "邮件接收者的名字和数字ID不符");
        }
    }
}

TEST_F(ChatCommandTest, PlainTextGoesToTheCurrentChannelOrRawWithCmd) {
    struct Case {
        int channel, cmd;
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {0, 0, "hello", "say hello\r\n"},
        {3, 0, "hello", "ct hello\r\n"},
        {8, 0, "hello", "vipchat hello\r\n"},
        {3, 1, "look", "look\r\n"},
        // Typed percent signs are text, never a format.
        {1, 0, "%s%n%x", "chat %s%n%x\r\n"},
        // Console words are whole words: these are chat.
        {0, 0, "Dodge", "say Dodge\r\n"},
        {0, 0, "dodge ", "say dodge \r\n"},
        {0, 0, "followers", "say followers\r\n"},
        // The colour codes 88..97 are removed, others kept.
        {6, 0, "a#90b#97c#87#98", "tt abc#87#98\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        g_game->channel = k.channel;
        g_game->cmd = k.cmd;
        g_game->channel_list_open = 1;
        Enter(k.typed);
        EXPECT_EQ(Sent(), Lines{k.sent});
        if (k.cmd == 0) {
            EXPECT_EQ(g_game->channel_list_open, 0);
        }
    }
    EXPECT_TRUE(fed.empty());
}

TEST_F(ChatCommandTest, EmptyAndNotTypingSendNothing) {
    g_game->chat_first = 0;
    g_game->chat_input->SetText("kept");
    Enter("");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(g_game->chat_typing, 0);  // Enter ends typing without chat_first
    EXPECT_STREQ(g_game->chat_input->text, "kept");

    g_game->chat_typing = 0;
    OnChatInputEnter("hello");
    EXPECT_TRUE(Sent().empty());

    g_game->chat_first = 1;
    Enter("hello");
    EXPECT_EQ(Sent(), Lines{"say hello\r\n"});
    EXPECT_EQ(g_game->chat_typing, 1);
    EXPECT_STREQ(g_game->chat_input->text, "");
}

TEST_F(ChatCommandTest, EnterEndsTheChatCursorModes) {
    const int cases[][2] = {{63, 64}, {28, 64}, {0, 0}, {30, 30}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k[0]);
        g_game->cursor->SetMode(k[0]);
        Enter("x");
        EXPECT_EQ(g_game->cursor->mode, k[1]);
    }
}

// The limits count as the server counts: a Chinese character two units, an
// ASCII one one (246 for the line, 240 for its text, 200 for a channel's text).
TEST_F(ChatCommandTest, OverLongLinesAreCutOnWholeCharacters) {
    struct Case {
        std::string typed;
        int cmd;
        std::string sent;
    };
    const auto han = [](int n) {
        std::string s;
        for (int i = 0; i < n; ++i) s += "中";
        return s;
    };
    std::string e120 = "a";
    for (int i = 0; i < 120; ++i) e120 += "é";
    std::string e99 = "a";
    for (int i = 0; i < 99; ++i) e99 += "é";
    std::string e119 = "a";
    for (int i = 0; i < 119; ++i) e119 += "é";
    const Case cases[] = {
        {std::string(300, 'a'), 0, "say " + std::string(200, 'a') + "\r\n"},
        {std::string(300, 'a'), 1, std::string(240, 'a') + "\r\n"},
        {"/" + std::string(300, 'x'), 0, std::string(239, 'x') + "\r\n"},
        // 230 Chinese characters: a channel line takes 100 of them, a raw line 120.
        {han(230), 0, "say " + han(100) + "\r\n"},
        {han(230), 1, han(120) + "\r\n"},
        {"ab" + han(120), 0, "say ab" + han(99) + "\r\n"},
        {"abc" + han(120), 0, "say abc" + han(98) + "\r\n"},
        {e120, 0, "say " + e99 + "\r\n"},
        {e120, 1, e119 + "\r\n"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed.size());
        g_game->cmd = k.cmd;
        Enter(k.typed);
        EXPECT_EQ(Sent(), Lines{k.sent});
    }
}

TEST_F(ChatCommandTest, VipLinesCarryTheColourLetter) {
    struct Case {
        int vip;
        char letter;
        const char* typed;
        const char* sent;
    };
    const Case cases[] = {
        {1, 'R', "hello", "chat ^vip*Rhello\r\n"},
        {1, 'R', "*x", "chat *x\r\n"},
        {1, '3', "hello", "chat hello\r\n"},
        {0, 'R', "hello", "chat hello\r\n"},
    };
    g_game->channel = 1;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        g_roleAttr->vip_flag = k.vip;
        g_game->vip_letter = k.letter;
        Enter(k.typed);
        EXPECT_EQ(Sent(), Lines{k.sent});
    }
    g_roleAttr->vip_flag = 1;
    g_game->vip_letter = 'G';
    Enter(std::string(250, 'z'));
    EXPECT_EQ(Sent(), Lines{"chat ^vip*G" + std::string(194, 'z') + "\r\n"});
}

TEST_F(ChatCommandTest, ItemLinkNamesLongerThanTheFieldAreRefused) {
    const auto link = [](size_t nameBytes) {
        return "see \t*16777215,[" + std::string(nameBytes - 2, 'n') + "]=1,2,3\t/ ok";
    };
    Enter(link(49));
    ASSERT_EQ(Sent().size(), 1u);
    Enter(link(50));
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), "物品名字超出限制范围!");
}

TEST_F(ChatCommandTest, FollowCommands) {
    Person* mate = MakePerson(0, 30, 500, 2, "Mate");
    MakePerson(1, 31, 501, 1, "Other");
    struct Case {
        const char* typed;
        const char* notice;
        const char* chat;
        int follow;
    };
    const Case cases[] = {
        {"/follow 500", "", "你决定跟随(500)Mate", 500}, {"follow 501", "你只能跟随队友", "", 500},
        {"follow 1007", "你无法跟随自己", "", 500},      {"follow 999", "", "", 500},  // nobody with that id: nothing
        {"follow 99999999999999999999", "", "", 500},    {"/follow 0", "你决定不跟随任何人", "", 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.typed);
        g_game->notice_banner->text.clear();
        g_game->chat_box->Clear();
        Enter(k.typed);
        EXPECT_TRUE(Sent().empty());
        EXPECT_EQ(Notice(), k.notice);
        EXPECT_EQ(LastChatLine(), k.chat);
        EXPECT_EQ(g_walkDriver.follow_id, k.follow);
        EXPECT_EQ(g_walkDriver.follow_person, k.follow ? mate : nullptr);
    }
}

// "show_test_log": the test log's lines show in the chat box from then on.
TEST_F(ChatCommandTest, ShowTestLogPutsTheTestLogIntoTheChatBox) {
    g_logSink = [](const char* text) {
        g_game->chat_box->AddMessage(text, 0);
        return true;
    };
    WriteTempLog("before");
    EXPECT_EQ(LastChatLine().find("before"), std::string::npos);
    Enter("show_test_log");
    WriteTempLog("after");
    EXPECT_NE(LastChatLine().find("after"), std::string::npos) << LastChatLine();
    g_logSink = nullptr;
    g_showTempLog = false;
}

TEST_F(ChatCommandTest, DodgeAndThrowFeedMadeUpRecords) {
    g_hero->x = 300;
    g_hero->y = 40;
    Enter("dodge");
    Enter("throw 2,-3");
    Enter("throw x");  // no numbers: nothing
    EXPECT_TRUE(Sent().empty());
    ASSERT_EQ(fed.size(), 2u);
    EXPECT_EQ(fed[0].size(), 8u);
    EXPECT_EQ((std::vector<uint8_t>(fed[0].begin(), fed[0].begin() + 7)), (std::vector<uint8_t>{6, 68, 7, 0, 0, 0, 0}));
    const std::vector<uint8_t>& t = fed[1];
    ASSERT_GE(t.size(), 27u);
    EXPECT_EQ(t[0], 26);
    EXPECT_EQ(t[1], 139);
    EXPECT_EQ(t[10] | (t[11] << 8), 300);
    EXPECT_EQ(t[12] | (t[13] << 8), 40);
    EXPECT_EQ(t[14] | (t[15] << 8), 302);
    EXPECT_EQ(t[16] | (t[17] << 8), 37);
    EXPECT_EQ(t[18] | (t[19] << 8), 16101);
    EXPECT_EQ(t[21], 3);
    EXPECT_EQ(t[22] | (t[23] << 8), 50312);
    EXPECT_EQ(t[24], 5);
    EXPECT_EQ(t[25], 1);
    EXPECT_EQ(t[26], 0);
}

TEST_F(ChatCommandTest, MapTestWordsNeedTheTestMode) {
    Enter("open town");
    EXPECT_EQ(Sent(), Lines{"say open town\r\n"});
    Enter("go 3,4");
    EXPECT_EQ(Sent(), Lines{"say go 3,4\r\n"});

    g_checkMap = 1;
    g_game->click_walk_flag = 1;
    Enter("open town");
    EXPECT_TRUE(Sent().empty());
    EXPECT_EQ(Notice(), "请先输入save指令保存阻档信息");

    g_game->map->SetWalkSize(60, 60);
    Enter("go 3,4");
    EXPECT_EQ(g_hero->x, 3);
    EXPECT_EQ(g_hero->y, 4);
    Enter("go 900,4");  // outside the map: stays
    EXPECT_EQ(g_hero->x, 3);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatCommandTest, SaveWritesTheBlockingPlanesInsideTheProgramFolder) {
    GameMap& map = *g_game->map;
    map.SetWalkSize(50, 50);  // the smallest map: 4 words a row
    map.SetBlock(0, 0, 2);
    map.SetBlock(15, 0, 1);
    map.SetBlock(1, 1, 1);
    g_game->click_walk_flag = 1;
    std::snprintf(g_roleAttr->map_name, sizeof g_roleAttr->map_name, "%s", "town");
    Enter("save");
    const std::string path = ProgramFile("map/town/town.block");
    std::ifstream in(path, std::ios::binary);
    ASSERT_TRUE(in) << path;
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Width, height, then two planes of 50 rows x 4 words.
    ASSERT_EQ(bytes.size(), 8u + 2 * 50 * 4 * 2);
    EXPECT_EQ(bytes[0], 50);
    EXPECT_EQ(bytes[4], 50);
    auto word = [&](int plane, int row, int k) {
        const size_t at = 8 + 2 * size_t(plane * 200 + row * 4 + k);
        return bytes[at] | (bytes[at + 1] << 8);
    };
    EXPECT_EQ(word(0, 0, 0), 1 << 14);  // value 2, row 0: the first cell
    EXPECT_EQ(word(0, 0, 1), 0);
    EXPECT_EQ(word(1, 0, 0), 0);        // value 1, row 0, cells 0..14
    EXPECT_EQ(word(1, 0, 1), 1 << 14);  // cell 15 starts the second word
    EXPECT_EQ(word(1, 1, 0), 1 << 13);  // row 1: the second cell
    EXPECT_EQ(g_game->click_walk_flag, 0);

    // A map name that would leave the folder writes nothing.
    g_game->click_walk_flag = 1;
    std::snprintf(g_roleAttr->map_name, sizeof g_roleAttr->map_name, "%s", "../x");
    Enter("save");
    EXPECT_FALSE(std::filesystem::exists(ProgramFile("x.block")));
    EXPECT_FALSE(std::filesystem::exists(ProgramFile("map/x.block")));
    EXPECT_EQ(g_game->click_walk_flag, 1);
}

TEST_F(ChatCommandTest, SavefileWritesTheChatIntoTestTxt) {
    g_game->chat_box->AddMessage("first", 0);
    g_game->chat_box->AddMessage("second", 0);
    Enter("savefile");
    std::ifstream in(ProgramFile("test.txt"));
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(all.find("first"), std::string::npos);
    EXPECT_NE(all.find("second"), std::string::npos);
}

TEST_F(ChatCommandTest, UserListsTheActorsAround) {
    MakePerson(0, 0x30, 500, 1, "Mate");
    Enter("user");
    EXPECT_TRUE(Sent().empty());
    const std::string all = AllChat();
    EXPECT_NE(all.find("Mate(30):"), std::string::npos);
    EXPECT_NE(all.find("自己:"), std::string::npos);
    EXPECT_NE(all.find("现在你周围共用1个物体"), std::string::npos);
}

TEST_F(ChatCommandTest, GroundItemsAndActorsAreFoundById) {
    g_game->map->SetWalkSize(60, 60);
    Person* item = MakePerson(0, 0x41, 0, 0, "item");
    item->iFlag = 3;
    item->x = 5;
    item->y = 6;
    Person* actor = MakePerson(1, 0x42, 900, 1, "Someone");
    g_game->map->AddToCell(9, 8, actor, 0);
    Enter("checkitem");
    ASSERT_NE(g_game->map->Cell(5, 6), nullptr);
    EXPECT_EQ(g_game->map->Cell(5, 6)->extra, item);

    Enter("findchar 41#");
    EXPECT_NE(AllChat().find("在直角系(5, 6)有此物品"), std::string::npos);
    g_game->chat_box->Clear();
    Enter("findchar 66");
    EXPECT_NE(AllChat().find("在直角系(9, 8) 第1个，有此人物"), std::string::npos);
    g_game->chat_box->Clear();
    Enter("writecharstate 42#");
    EXPECT_NE(AllChat().find("real_id= 900"), std::string::npos);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatCommandTest, ParticleBurstNeedsFourNumbers) {
    Enter("/ps tcasetnum(0, 1, 2)");
    EXPECT_STREQ(g_game->chat_input->text, "/ps tcasetnum(x, 种类, 开始位置, 播放数目, 重叠(0-2), 延迟时间)");
    EXPECT_TRUE(g_game->particle_systems.empty());
    Enter("/ps tcasetnum(0, 1, 2, 3)");
    ASSERT_EQ(g_game->particle_systems.size(), 1u);
    EXPECT_EQ(g_game->particle_systems[0]->mode, ParticleSystem::kBurstMode);
    Enter("/ps createheart");
    ASSERT_EQ(g_game->particle_systems.size(), 2u);
    EXPECT_EQ(g_game->particle_systems[0]->draw_stride, 20);
    EXPECT_EQ(g_game->particle_systems[1]->draw_stride, 6);
    for (const char* w : {"/ps reset", "/ps v", "/ps a", "/ps lift", "/ps shape"}) Enter(w);
    EXPECT_TRUE(Sent().empty());
}

TEST_F(ChatCommandTest, MusicNamesStayInsideTheMusicFolder) {
    for (const char* typed : {"music ../../etc/passwd", "music /abs", "music a/b", "music "}) {
        SCOPED_TRACE(typed);
        Enter(typed);
        EXPECT_TRUE(Sent().empty());
    }
}

}  // namespace
