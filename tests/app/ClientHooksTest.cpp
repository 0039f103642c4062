// The hooks through which the lower layers reach the game: log lines into the
// chat box, and the notice of a banned word into the banner, the chat box and
// the creation form.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ClientObjects.h"
#include "core/Config.h"
#include "frontend/MenuNewLogin.h"
#include "net/BanFilter.h"
#include "net/NetLink.h"
#include "net/SendLine.h"
#include "scene/WinGame.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatBox.h"
#include "ui/NoticeBanner.h"

namespace {

class ClientHooksTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        ClientObjects& o = Objects();
        o.game.Make(nullptr, 0, 0, 800, 600);
        o.net.Make();
        o.ban_filter.Make(500);
        std::vector<uint8_t> list;
        for (char c : std::string("foo\r\nbar\r\n")) list.push_back(uint8_t(~uint8_t(c)));
        g_banFilter->LoadBytes(list.data(), list.size());
    }
    // Sends a copy of `line`; returns SendLine's result.
    static int Send(const std::string& line) {
        std::vector<char> buf(line.begin(), line.end());
        buf.push_back('\0');
        return SendLine(buf.data(), int(line.size()));
    }
};

TEST_F(ClientHooksTest, LogMessagesGoToTheChatBox) {
    LogMessage("to the chat %d", 1);
    ASSERT_EQ(g_game->chat_box->LineCount(), 1);
    EXPECT_EQ(g_game->chat_box->lines.back().text, "to the chat 1");
    EXPECT_EQ(g_game->chat_box->lines.back().line_value, 0);
    EXPECT_FALSE(Exists("logintxt.txt"));
}

TEST_F(ClientHooksTest, MaskedLineTellsThePlayer) {
    EXPECT_EQ(Send("say foo\r\n"), 1);
    EXPECT_EQ(g_game->notice_banner->text, kBannedWordNotice);
    ASSERT_EQ(g_game->chat_box->LineCount(), 1);
    EXPECT_EQ(g_game->chat_box->lines.back().text, kBannedWordNotice);
    EXPECT_EQ(Send("say fine\r\n"), 1);
    EXPECT_EQ(g_game->chat_box->LineCount(), 1);
}

TEST_F(ClientHooksTest, RefusedLoginLineReopensTheCreationForm) {
    Objects().menu_new_login.Make(nullptr, 0, 0, 0, 0);
    g_menuNewLogin->Show(true);
    g_menuNewLogin->request_sent = 1;
    EXPECT_EQ(Send("LOGIN 1 barbie\r\n"), 0);
    EXPECT_EQ(g_menuNewLogin->request_sent, 0);
    EXPECT_EQ(g_game->notice_banner->text, kBannedWordNotice);
}

}  // namespace
