// The login lines of each launch mode as bytes reaching the scripted server
// after its greeting (its login key comes through the dispatcher), and the
// time the login waits for the server's answer (the lines themselves:
// tests/frontend/LoginLinesTest.cpp).
#include "frontend/LoginLines.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "app/ClientObjects.h"
#include "core/Config.h"
#include "core/TextTable.h"
#include "engine/WEngine.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/FrontEndScreens.h"
#include "frontend/MenuLogin.h"
#include "frontend/MenuSelPerson.h"
#include "frontend/MenuServer.h"
#include "frontend/ScriptedServerFixture.h"
#include "net/NetLink.h"
#include "platform/MessageBox.h"
#include "platform/Profile.h"
#include "records/HandleServerMsg.h"
#include "scene/GameCursor.h"
#include "scene/ScreenShell.h"
#include "scene/WinGame.h"
#include "support/FakeClock.h"
#include "support/GlobalsFixture.h"
#include "support/NetTestUtil.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Unhex(const std::string& hex) { return TestServer::FromHex(hex); }

// The key as the cipher takes it: each group of four bytes reversed.
Bytes CipherKey(const uint8_t* loginKey) {
    Bytes k(32);
    for (int i = 0; i < 32; ++i) k[size_t(i)] = loginKey[(i / 4) * 4 + 3 - i % 4];
    return k;
}

// --- on the wire ------------------------------------------------------------------

constexpr int kLinesWait = 5000;

class LoginOnTheWireTest : public ScriptedServerTest {
protected:
    void SetUp() override {
        ScriptedServerTest::SetUp();
        if (HasFatalFailure()) return;
        Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
        for (int i = 0; i < 32; ++i) key_[size_t(i)] = uint8_t(0xA0 + i);
    }
    void TearDown() override {
        std::memset(g_launchTicket, 0, sizeof g_launchTicket);
        WipeLoginPassword();
        GlobalsFixture::TearDown();
    }
    // Connects, runs the key exchange (mode 1) or a plain greeting (mode 0) and
    // sends the login greeting; the client takes every record up to it.
    void Greet(uint8_t cipherMode) {
        g_net->Connect(server_.Address().c_str());
        ASSERT_TRUE(server_.Accept(kLinesWait));
        if (cipherMode == 0) {
            // A plain greeting is taken only when it arrives alone (40 bytes or
            // more at once read as a server without one): the records follow
            // once the client has read it, as they do from a server.
            ASSERT_TRUE(server_.SendGreeting(0));
            ASSERT_TRUE(WaitFor([] { return g_net->State() == HandshakePlain; }, kLinesWait));
        } else
            ASSERT_TRUE(server_.Handshake(cipherMode));
        server_.StartReader();
        frontend_test::SendLoginGreeting(server_, key_.data(), 0xAA, 0xBB, 0x10);
    }
    std::vector<std::string> Lines(size_t count) { return frontend_test::LinesSent(server_, count, kLinesWait); }

    Bytes key_ = Bytes(32);
};

TEST_F(LoginOnTheWireTest, LaunchModeOneSendsAccountAndTicket) {
    SetLaunch(1, "/V:tk-42 /N:wanderer");
    g_menuServer->Show(true);
    Greet(1);
    ASSERT_EQ(Lines(1)[0], "LOGIN3 wanderer tk-42\r\n");
    EXPECT_STREQ(g_screenShell->account_name, "wanderer");
    EXPECT_STREQ(g_launchTicket, "tk-42");
    EXPECT_EQ(g_menuServer->login->state, 3);  // the login button shows pressed
}

TEST_F(LoginOnTheWireTest, LaunchModeTwoSendsTheWholeToken) {
    SetLaunch(2, "whole token  with blanks");
    g_menuServer->Show(true);
    Greet(1);
    EXPECT_EQ(Lines(1)[0], "LOGIN2 whole token  with blanks\r\n");
}

TEST_F(LoginOnTheWireTest, OverLongTokenPartSendsNothing) {
    SetLaunch(1, "/N:" + std::string(21, 'n') + " /V:t");
    g_menuServer->Show(true);
    Greet(1);
    EXPECT_FALSE(server_.WaitLines(1, 300));
    EXPECT_STREQ(g_launchTicket, "");
}

// Launch mode 0: the login screen's account and password (its boxes come with
// the login screen) go out as LOGIN with the field under this greeting's key.
// The key serves that one line and is wiped once it is sent.
TEST_F(LoginOnTheWireTest, LaunchModeZeroSendsTheAccountLine) {
    SetLaunch(0, "");
    EnsureLoginScreen();
    g_menuLogin->account_box->SetText("wanderer");
    g_menuLogin->password_box->SetText("pa55word");
    Greet(1);
    // The greeting makes the login screen send what its boxes hold.
    const std::string line = Lines(1)[0];
    ASSERT_EQ(line.rfind("LOGIN wanderer ", 0), 0u) << line;
    const std::string field = line.substr(15, 32);
    EXPECT_EQ(line.size(), 15u + 32 + 2);
    Bytes block(16, 0);
    std::memcpy(block.data(), "pa55word", 8);
    EXPECT_EQ(TestServer::AesDecipher(CipherKey(key_.data()), Unhex(field)), block);
    EXPECT_STREQ(g_screenShell->account_name, "wanderer");
    const auto keyGone = [] {
        return std::all_of(std::begin(g_screenShell->login_key), std::end(g_screenShell->login_key),
                           [](uint8_t b) { return b == 0; }) &&
               std::all_of(std::begin(g_loginSession.login_key), std::end(g_loginSession.login_key),
                           [](uint8_t b) { return b == 0; });
    };
    EXPECT_TRUE(keyGone());
    // Without a key no password field is made: nothing goes out.
    EXPECT_EQ(SendSlotLoginLine(5), 0);
    EXPECT_FALSE(server_.WaitLines(2, 300));

    // The selection line of a later connection (whose greeting brings the key
    // again) enciphers the kept password again, with no version line before it.
    std::memcpy(g_screenShell->login_key, key_.data(), key_.size());
    ASSERT_EQ(SendSlotLoginLine(5), 1);
    const std::string slot = Lines(2)[1];
    EXPECT_EQ(slot, "LOGIN wanderer " + field + " 6\r\n");
    EXPECT_TRUE(keyGone());
    // The creation line comes after its version line.
    std::memcpy(g_screenShell->login_key, key_.data(), key_.size());
    ASSERT_EQ(SendCreateLoginLines("Hero", 2, 0, 0, -1), 1);
    const auto all = Lines(4);
    EXPECT_EQ(all[2], "version 0\r\n");
    EXPECT_EQ(all[3], "LOGIN wanderer " + field + " Hero 2 1001 1001 -1\r\n");
    // An empty or over-long name sends nothing.
    EXPECT_EQ(SendCreateLoginLines("", 1, 0, 0, 1), 0);
    EXPECT_EQ(SendCreateLoginLines("abcdefghijklm", 1, 0, 0, 1), 0);
    EXPECT_EQ(SendCreateLoginLines("名字名字名字名", 1, 0, 0, 1), 0);  // 7 Chinese characters: 14
    EXPECT_FALSE(server_.WaitLines(5, 300));

    // Once the front-end screens go, the password is wiped.
    WipeLoginPassword();
    EXPECT_EQ(std::string(g_loginPassword), "");
}

// A greeting that chose plain traffic gets no password field (the greeting's
// handler tells the player why and ends the step), unless [LOGIN]
// AllowPlainPassword=1 lets it go.
TEST_F(LoginOnTheWireTest, PlainTrafficSendsNoPasswordUnlessThePlayerAllowsIt) {
    SetLaunch(0, "");
    Greet(0);
    EXPECT_EQ(g_net->State(), HandshakePlain);
    std::memcpy(g_screenShell->login_key, key_.data(), key_.size());
    EXPECT_EQ(SendAccountLogin("wanderer", "pa55word"), 0);
    EXPECT_EQ(SendSlotLoginLine(0), 0);
    EXPECT_FALSE(server_.WaitLines(1, 300));
    server_.CloseClient();

    // Allowed: the greeting's own line goes out with the login screen's boxes.
    WritePrivateProfileStringA("LOGIN", "AllowPlainPassword", "1", g_iniFileName.c_str());
    EnsureLoginScreen();
    g_menuLogin->account_box->SetText("wanderer");
    g_menuLogin->password_box->SetText("pa55word");
    Greet(0);
    ASSERT_TRUE(server_.WaitLines(1, kLinesWait));
    EXPECT_EQ(Lines(1)[0].rfind("LOGIN wanderer ", 0), 0u);
}

}  // namespace

// A server that takes the connection and then says nothing (or only part of its
// greeting), or that does not answer the login line: after the time limit by
// the client's clock the player is told and is back at the server list.
class LoginTimeLimitTest : public LoginOnTheWireTest {
protected:
    void SetUp() override {
        LoginOnTheWireTest::SetUp();
        InstallFakeClock(1000);
        SetLaunch(0, "");
        EnsureLoginScreen();
        EnsureServerScreen();
        g_menuServer->Show(false);
        g_menuLogin->Show(true);
    }
    void TearDown() override {
        RemoveFakeClock();
        LoginOnTheWireTest::TearDown();
    }
    // Takes what the link has for a while of real time; true when the no-answer
    // status came.
    bool Pump() {
        std::vector<uint8_t> buf(NetLink::kMaxRecord);
        bool noAnswer = false;
        for (int tries = 0; tries < 5; ++tries) {
            g_net->WaitIncoming(40);
            for (int n; (n = g_net->Receive(buf.data())) > 0;) {
                noAnswer |= n >= 3 && buf[1] == kStatusRecordType && buf[2] == NetStatusNoAnswer;
                HandleServerMsg(buf.data(), buf.size());
            }
        }
        return noAnswer;
    }
    void ExpectBackAtTheServerList() {
        EXPECT_TRUE(g_menuServer && g_menuServer->IsShown());
        EXPECT_FALSE(g_menuLogin->IsShown());
        EXPECT_NE(std::string(g_game->notice_banner->text).find("服务器没有响应"), std::string::npos);
    }
};

TEST_F(LoginTimeLimitTest, AServerThatSaysNothingTimesOut) {
    struct Case {
        const char* what;
        std::function<void(TestServer&)> serve;
    } cases[] = {
        {"silent after the connection", [](TestServer&) {}},
        {"a trickled greeting",
         [](TestServer& s) {
             s.SendRaw(Bytes{0x27, 73, 1, 0xAA});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        g_menuServer->Show(false);
        g_menuLogin->Show(true);
        g_net->Connect(server_.Address().c_str());
        ASSERT_TRUE(server_.Accept(kLinesWait));
        c.serve(server_);
        g_fakeNow += NetLink::kAnswerTimeLimitMs - 1;
        EXPECT_FALSE(Pump());
        EXPECT_TRUE(g_menuLogin->IsShown());
        g_fakeNow += 1;
        EXPECT_TRUE(Pump());
        ExpectBackAtTheServerList();
        server_.CloseClient();
    }
}

TEST_F(LoginTimeLimitTest, AnUnansweredLoginLineTimesOut) {
    g_menuLogin->account_box->SetText("wanderer");
    g_menuLogin->password_box->SetText("pa55word");
    Greet(1);  // the greeting comes at once; the login line goes out
    ASSERT_EQ(Lines(1)[0].rfind("LOGIN wanderer ", 0), 0u);
    g_fakeNow += NetLink::kAnswerTimeLimitMs - 1;
    EXPECT_FALSE(Pump());
    g_fakeNow += 1;
    EXPECT_TRUE(Pump());
    ExpectBackAtTheServerList();
}

// A server that answers in time ends the wait: no notice however long play lasts.
TEST_F(LoginTimeLimitTest, AnAnswerEndsTheWait) {
    Greet(1);
    // Login accepted and a character list (short form) of one character.
    Bytes list = {9, 1, 0xE9, 3, 0, 0, 0, 0, 0, 0, 0, 'A', 'y', 'l', 'a'};
    list.resize(29, 0);
    Bytes answer = TestServer::ShortRecord(73, Bytes{2});
    const Bytes slot = TestServer::ShortRecord(73, list);
    answer.insert(answer.end(), slot.begin(), slot.end());
    ASSERT_TRUE(server_.SendRecords(answer));
    EXPECT_FALSE(Pump());
    g_fakeNow += 10 * NetLink::kAnswerTimeLimitMs;
    EXPECT_FALSE(Pump());
}

// Records that are no answer to the login (of an unknown type, of the world, a
// long one) leave the wait running: the time limit still brings the player back.
TEST_F(LoginTimeLimitTest, OnlyTheAnswerTheLoginWaitsForEndsTheWait) {
    g_menuLogin->account_box->SetText("wanderer");
    g_menuLogin->password_box->SetText("pa55word");
    Greet(1);
    Bytes others = TestServer::ShortRecord(200, Bytes{1, 2, 3});
    // (Login accepted is a step on the way to the list, not the answer.)
    for (const Bytes& r : {TestServer::ShortRecord(71, Bytes{1, 2, 3, 4, 5, 6}), TestServer::ShortRecord(73, Bytes{3}),
                           TestServer::ShortRecord(73, Bytes{2}), TestServer::LongRecord(5, Bytes(20, 1))})
        others.insert(others.end(), r.begin(), r.end());
    ASSERT_TRUE(server_.SendRecords(others));
    EXPECT_FALSE(Pump());
    g_fakeNow += NetLink::kAnswerTimeLimitMs;
    EXPECT_TRUE(Pump());
    ExpectBackAtTheServerList();
}

// A server whose greeting leaves the link without a cipher gets no password:
// the login step it would answer ends at once, not at the time limit. The
// screen the player waited on takes input again (the wait pointer gone, the
// button usable, the login screen's boxes kept) and tells the reason, a line
// of the display-text table; the link is given up and no line goes out.
TEST_F(LoginTimeLimitTest, APlainLinkEndsTheLoginAtOnceWithTheReason) {
    struct Case {
        const char* what;
        bool selection;  // else the login screen's Login
    };
    const Case cases[] = {{"the login screen's Login", false}, {"the selection screen's Enter", true}};
    // The table's bytes: two skipped, then CR LF lines from line 0.
    std::string table = "xx";
    for (int i = 0; i < kPlainLinkLine; ++i) table += "\r\n";
    table += "No cipher here: your password stays home.\r\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(server_.Listen());
        const std::string address = server_.Address();
        std::snprintf(g_serverHost, sizeof g_serverHost, "%s", address.substr(0, address.rfind(':')).c_str());
        g_serverPort = server_.Port();
        for (const bool withLine : {false, true}) {
            SCOPED_TRACE(withLine ? "the data's line" : "the built-in text");
            if (withLine) LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(table.data()), table.size());
            g_game->notice_banner->text.clear();
            if (c.selection) {
                Bytes list = {9, 1, 0xE9, 3, 0, 0, 0, 0, 0, 0, 0, 'A', 'y', 'l', 'a'};
                list.resize(29, 0);
                const Bytes slot = TestServer::ShortRecord(73, list);
                HandleServerMsg(const_cast<uint8_t*>(slot.data()), slot.size());
                ASSERT_TRUE(g_menuSelPerson && g_menuSelPerson->IsShown());
                g_menuSelPerson->OnEnterGame();
                ASSERT_EQ(g_menuSelPerson->busy, 1);
            } else {
                g_menuServer->Show(false);
                g_menuLogin->Show(true);
                g_menuLogin->account_box->SetText("wanderer");
                g_menuLogin->password_box->SetText("pa55word");
                g_menuLogin->OnLoginButton();
            }
            ASSERT_EQ(g_game->cursor->CursorMode(), 49);
            ASSERT_TRUE(server_.Accept(kLinesWait));
            ASSERT_TRUE(server_.SendGreeting(0));
            ASSERT_TRUE(WaitFor([] { return g_net->State() == HandshakePlain; }, kLinesWait));
            server_.StartReader();
            frontend_test::SendLoginGreeting(server_, key_.data());
            // At once: no time has passed on the client's clock.
            EXPECT_NE(g_game->cursor->CursorMode(), 49) << "the wait pointer stays";
            EXPECT_FALSE(g_net->AwaitingAnswer());
            EXPECT_EQ(g_net->stop.load(), 1) << "the link is kept";
            EXPECT_EQ(g_game->notice_banner->text,
                      withLine ? "No cipher here: your password stays home." : kPlainLinkDefault);
            if (c.selection) {
                EXPECT_TRUE(g_menuSelPerson->IsShown());
                EXPECT_EQ(g_menuSelPerson->busy, 0);
                EXPECT_EQ(g_menuSelPerson->login_button->state, 1);
            } else {
                EXPECT_TRUE(g_menuLogin->IsShown());
                EXPECT_EQ(FrontScreen(), g_menuLogin);
                EXPECT_EQ(g_menuLogin->login_button->state, 1);
                EXPECT_STREQ(g_menuLogin->account_box->text, "wanderer");
            }
            g_fakeNow += NetLink::kAnswerTimeLimitMs;
            EXPECT_FALSE(Pump()) << "the server is said not to answer";
            EXPECT_FALSE(server_.WaitLines(1, 100)) << "a line went out";
            server_.CloseClient();
            FreeTextTable();
        }
        Objects().menu_sel_person.Reset();
    }
}
