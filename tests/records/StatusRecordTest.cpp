// Connection status records (type 255): what each code does to the link, the
// screens, the persons and the record buffer.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "app/MainApp.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuNewLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatBox.h"
#include "ui/EditBox.h"
#include "ui/NoticeBanner.h"

namespace {

class StatusRecordTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        Objects().app.Make(nullptr, 0, 0, MainApp::kCanvasW, MainApp::kCanvasH);
        MakeGameObjects();
        g_game->Show(true);
        g_game->chat_box->AddMessage("hello", 0);
        g_game->cursor->SetMode(49);
        g_hero->id = 5;
        Objects().persons.Make(0);
        g_persons[0]->id = 100;
        Objects().persons.Make(7);
        g_persons[7]->id = 107;
        g_roleAttr->map_id = 12;
    }

    // Handles the status record N FF code 00 in a buffer of `capacity` bytes and
    // returns the buffer.
    static std::vector<uint8_t> Status(uint8_t code, size_t capacity = 256) {
        std::vector<uint8_t> buf(capacity, 0);
        uint8_t rec[4] = {3, 0xFF, code, 0};
        std::memcpy(buf.data(), rec, std::min(capacity, sizeof rec));
        HandleServerMsg(buf.data(), buf.size());
        return buf;
    }
    static std::string BufferText(const std::vector<uint8_t>& buf) {
        const char* p = reinterpret_cast<const char*>(buf.data());
        return std::string(p, strnlen(p, buf.size()));
    }
    bool PlayEnded() const {
        return !g_game->IsShown() && g_hero->id == -1 && g_persons[0]->id == -1 && g_persons[7]->id == -1 &&
               g_game->chat_box->LineCount() == 0 && g_roleAttr->map_id == 0 && g_menuServer && g_menuServer->IsShown();
    }
};

// The codes that only write a text (or nothing) leave everything else alone; the
// codes that end the connection end play wherever the player is: the link
// stops, the world goes, the server list is shown, the pointer's wait ends and
// a notice that names the reason stays until the player acts.
TEST_F(StatusRecordTest, EachCodesEffect) {
    struct Case {
        uint8_t code;
        bool ends;
        bool leavesCursorMode;
        const char* text;  // written over the record; null = the record is left
    } cases[] = {
        {0, false, false, "已连接服务器"},
        {1, true, true, "无法连接服务器，请稍后再试"},
        {2, true, true, "无法连接服务器，请稍后再试"},
        {3, true, true, "无法连接服务器，请稍后再试"},
        {4, true, true, "服务器没有响应，请重新选择服务器"},  // no answer in time
        {5, true, true, "与服务器的连接已断开"},
        {6, true, true, "发送数据失败，与服务器的连接已断开"},
        {8, true, true, "接收数据失败，与服务器的连接已断开"},
        {10, false, false, "数据校验错误"},
        {15, false, false, nullptr},
        {16, false, false, "走路错误"},
        {17, false, true, nullptr},
        {100, false, false, nullptr},
        {254, false, false, "无此命令"},
        {255, false, false, "系统出错！！"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        g_net->stop.store(0);
        g_game->Show(true);
        g_game->cursor->SetMode(49);
        g_game->notice_banner->Hide();
        g_game->chat_box->Clear();
        g_game->chat_box->AddMessage("a line", 0);
        g_hero->id = 5;
        Objects().menu_server.Reset();

        auto buf = Status(c.code);
        EXPECT_EQ(g_net->stop.load(), c.ends ? 1 : 0);
        EXPECT_EQ(g_game->notice_banner->IsShown(), c.ends);
        if (c.ends) {
            EXPECT_EQ(g_game->notice_banner->text, std::string(c.text));
            EXPECT_TRUE(g_game->notice_banner->lasting) << "the reason fades before the player read it";
            EXPECT_TRUE(PlayEnded()) << "the world stays on screen, or no screen is shown";
        } else {
            // Persons, the chat and the world stay.
            EXPECT_TRUE(g_game->IsShown());
            EXPECT_EQ(g_menuServer, nullptr);
            EXPECT_EQ(g_hero->id, 5);
            EXPECT_EQ(g_game->chat_box->LineCount(), 1);
        }
        EXPECT_EQ(g_game->cursor->mode, c.leavesCursorMode ? 0 : 49);
        if (c.text) {
            EXPECT_EQ(BufferText(buf), c.text);
        } else {
            EXPECT_EQ(buf[2], c.code);
        }
    }
    EXPECT_FALSE(g_app->IsQuitting());
}

TEST_F(StatusRecordTest, TableTextWinsOverTheBuiltInOne) {
    std::string table;
    table += "xx\r\n";  // two bytes the loader skips, then line 0
    for (int i = 1; i < 1616; ++i) table += "line\r\n";
    table += "cannot reach the server\r\n";
    table += "line\r\nline\r\n";
    table += "the server does not answer\r\n";
    table += "receiving failed\r\n";
    for (int i = 1621; i < 1819; ++i) table += "line\r\n";
    table += "Invite to team\r\n";  // the player menu's line, not a status text
    ASSERT_GT(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 0);
    ASSERT_STREQ(GetTextLine(1616), "cannot reach the server");
    ASSERT_STREQ(GetTextLine(1619), "the server does not answer");
    ASSERT_STREQ(GetTextLine(1819), "Invite to team");
    const struct {
        uint8_t code;
        const char* text;
        bool notice;
    } cases[] = {{2, "cannot reach the server", true},
                 {NetStatusNoAnswer, "the server does not answer", true},
                 {NetStatusReceiveError, "receiving failed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.code));
        g_net->stop.store(0);
        auto buf = Status(c.code);
        EXPECT_EQ(BufferText(buf), c.text);
        if (c.notice) {
            EXPECT_EQ(g_game->notice_banner->text, c.text);
        }
    }
}

// The quit dialog's record 03 FF 09 00 while the link runs: back to the server
// list with every person freed and the chat box empty.
TEST_F(StatusRecordTest, EndOfPlayReturnsToTheServerList) {
    g_app->game_x = 96;
    g_app->game_y = 64;
    std::memset(g_loginSession.login_key, 0x5A, sizeof g_loginSession.login_key);
    struct Edit : EditControl {
        int OnKeyDown(int, LPARAM) override { return 0; }
        int OnChar(int, LPARAM) override { return 0; }
    } edit;
    SetEditFocus(&edit, 0);
    uint8_t rec[4] = {3, 0xFF, 9, 0};
    HandleServerMsg(rec, sizeof rec);
    EXPECT_TRUE(PlayEnded());
    for (uint8_t b : g_loginSession.login_key) EXPECT_EQ(b, 0);  // no key kept after play
    EXPECT_EQ(g_focusEdit, nullptr);
    EXPECT_EQ(g_hoverButton, nullptr);
    EXPECT_EQ(g_net->stop.load(), 1);
    EXPECT_EQ(g_app->game_x, 0);
    EXPECT_EQ(g_app->game_y, 0);
    EXPECT_EQ(rec[2], 9);  // code 9 writes no text
}

// After an earlier status ended the connection, code 9 only resets the login form.
TEST_F(StatusRecordTest, EndOfPlayAfterTheLinkStoppedOnlyResetsTheLoginForm) {
    Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    g_menuNewLogin->Show(true);
    g_menuNewLogin->request_sent = 1;
    g_net->stop.store(1);
    Status(9);
    EXPECT_EQ(g_menuNewLogin->request_sent, 0);
    EXPECT_TRUE(g_game->IsShown());
    EXPECT_EQ(g_hero->id, 5);
    EXPECT_EQ(g_game->chat_box->LineCount(), 1);
    EXPECT_EQ(g_menuServer, nullptr);
}

// The creation screen shown when play ends keeps the keyboard for its name box.
TEST_F(StatusRecordTest, EndOfPlayGivesTheShownCreationScreenTheKeyboard) {
    Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    g_menuNewLogin->Show(true);
    Status(9);
    EXPECT_EQ(g_net->stop.load(), 1);
    EXPECT_EQ(g_focusEdit, g_menuNewLogin->name_box.get());
}

// The actor under the pointer does not outlive the connection: the codes that
// end it drop it, the others keep it.
TEST_F(StatusRecordTest, LeavingTheGameDropsTheHoveredActor) {
    struct Case {
        uint8_t code;
        bool dropped;
    } cases[] = {{6, true}, {8, true}, {9, true}, {5, true}, {16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.code));
        g_net->stop.store(0);
        g_personScene.hover_person = g_persons[7];
        Status(c.code);
        EXPECT_EQ(g_personScene.hover_person == nullptr, c.dropped);
    }
    g_personScene.hover_person = nullptr;
}

TEST_F(StatusRecordTest, ReceiveFailureWritesItsTextThenEndsPlay) {
    auto buf = Status(8);
    EXPECT_EQ(BufferText(buf), "接收数据失败，与服务器的连接已断开");
    EXPECT_TRUE(PlayEnded());
}

// The text is cut to the buffer it is written into.
TEST_F(StatusRecordTest, TextIsCutToTheBuffer) {
    auto buf = Status(254, 4);
    EXPECT_EQ(buf[3], 0);
    EXPECT_EQ(BufferText(buf), std::string("无此命令").substr(0, 3));
}

TEST_F(StatusRecordTest, SelectionScreenShownKeepsTheServerListHidden) {
    Objects().menu_sel_person.Make(nullptr, 0, 0, 0, 0);
    g_menuSelPerson->Show(true);
    Status(9);
    ASSERT_NE(g_menuServer, nullptr);
    EXPECT_FALSE(g_menuServer->IsShown());
    EXPECT_EQ(g_hero->id, -1);
}

TEST_F(StatusRecordTest, LoginFormResetClearsTheCreationRequest) {
    Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    g_menuNewLogin->request_sent = 1;
    Status(17);  // not shown: left alone
    EXPECT_EQ(g_menuNewLogin->request_sent, 1);
    g_menuNewLogin->Show(true);
    Status(17);
    EXPECT_EQ(g_menuNewLogin->request_sent, 0);
    EXPECT_EQ(g_net->stop.load(), 0);
}

// The server's refusal of a login or a new character comes as its notice and
// then "log in again": the notice stays until the player acts.
TEST_F(StatusRecordTest, TheReasonForALoginAgainStaysUntilThePlayerActs) {
    NoticeBanner& banner = *g_game->notice_banner;
    banner.Show("That name is taken. Choose another.");
    Status(17);
    WCanvas canvas(800, 600);
    for (int frame = 0; frame < 3 * NoticeBanner::kLifeStart / NoticeBanner::kLifeStep; ++frame) banner.Draw(&canvas);
    EXPECT_TRUE(banner.IsShown()) << "the refusal faded before the player acted";
    banner.EndLasting();
    EXPECT_FALSE(banner.IsShown());
    // Without a notice, "log in again" shows none.
    Status(17);
    EXPECT_FALSE(banner.IsShown());
}

// Bytes that do not frame end play, never the program: the player is back at
// the server list with the reason shown.
TEST_F(StatusRecordTest, ResyncTextEndsPlayWithTheReasonAndNeverQuits) {
    Status(20);
    EXPECT_EQ(g_net->stop.load(), 1);
    EXPECT_FALSE(g_app->IsQuitting());
    EXPECT_TRUE(PlayEnded());
    EXPECT_TRUE(g_game->notice_banner->IsShown());
    EXPECT_EQ(g_game->notice_banner->text, std::string("服务器发来的数据无法识别，与服务器的连接已断开"));
}

TEST_F(StatusRecordTest, TooShortStatusIsIgnored) {
    uint8_t rec[3] = {2, 0xFF, 0};
    HandleServerMsg(rec, sizeof rec);
    EXPECT_EQ(g_net->stop.load(), 0);
    EXPECT_TRUE(g_game->IsShown());
    EXPECT_EQ(rec[0], 2);
}

}  // namespace

// When the server goes away the player is told why, and the notice stays over
// the server list through any number of frames until he acts.
TEST_F(StatusRecordTest, EndOfPlayTellsWhyUntilThePlayerActs) {
    ASSERT_TRUE(g_game && g_game->notice_banner);
    NoticeBanner& banner = *g_game->notice_banner;
    // The notice is worded by the data (the display-text table's keyed section).
    const std::string table = "xx\r\n\n与服务器的连接已断开。\tThe connection to the server was lost.\r\n";
    ASSERT_EQ(LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size()), 1);
    Status(9);
    ASSERT_TRUE(banner.IsShown());
    EXPECT_EQ(banner.text, "The connection to the server was lost.");
    FreeTextTable();
    WCanvas canvas(800, 600);
    for (int i = 0; i < 200; ++i) banner.Draw(&canvas);
    EXPECT_TRUE(banner.IsShown()) << "the notice faded before the player acted";
    banner.EndLasting();
    EXPECT_FALSE(banner.IsShown());
    // An ordinary notice keeps its short life.
    banner.Show("x");
    banner.EndLasting();
    EXPECT_TRUE(banner.IsShown());
    for (int i = 0; i < 60; ++i) banner.Draw(&canvas);
    EXPECT_FALSE(banner.IsShown());
}
