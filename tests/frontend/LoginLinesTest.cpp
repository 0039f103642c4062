// The login lines: the password field (known answers, key byte order, cuts),
// the launcher token's parts, every line of the family, and the lines of each
// launch mode as bytes reaching the scripted server after its greeting.
#include "frontend/LoginLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "TestServer.h"
#include "engine/WEngine.h"
#include "frontend/FrontEndHooks.h"
#include "frontend/MenuServer.h"
#include "net/NetLink.h"
#include "records/HandleServerMsg.h"
#include "scene/WinGame.h"
#include "app/ClientObjects.h"
#include "support/GlobalsFixture.h"
#include "ui/MenuButton.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::string Field(const char* password, const uint8_t* key) {
    char out[kPasswordFieldSize];
    EXPECT_TRUE(EncipherLoginPassword(password, key, out));
    return out;
}

Bytes Unhex(const std::string& hex) { return TestServer::FromHex(hex); }

// The key as the cipher takes it: each group of four bytes reversed.
Bytes CipherKey(const uint8_t* loginKey) {
    Bytes k(32);
    for (int i = 0; i < 32; ++i) k[size_t(i)] = loginKey[(i / 4) * 4 + 3 - i % 4];
    return k;
}

TEST(PasswordFieldTest, KnownAnswers) {
    const uint8_t zero[32] = {};
    // AES-256 of a zero block under the zero key.
    EXPECT_EQ(Field("", zero), "DC95C078A2408989AD48A21492842087");
    EXPECT_EQ(Field(nullptr, zero), "DC95C078A2408989AD48A21492842087");
}

TEST(PasswordFieldTest, KeyGroupsAreReversedAndOnlySixteenBytesCount) {
    uint8_t key[32];
    for (int i = 0; i < 32; ++i) key[i] = uint8_t(i * 7 + 1);
    const std::string f = Field("secret", key);
    ASSERT_EQ(f.size(), 32u);
    Bytes block(16, 0);
    std::memcpy(block.data(), "secret", 6);
    // The server deciphers the field with the reversed key.
    const Bytes plain = TestServer::AesDecipher(CipherKey(key), Unhex(f));
    EXPECT_EQ(plain, block);
    // The key taken as it is gives another field.
    EXPECT_NE(TestServer::AesEncipher(Bytes(key, key + 32), block), Unhex(f));
    // Upper-case digits only.
    EXPECT_EQ(f.find_first_not_of("0123456789ABCDEF"), std::string::npos);
    // Passwords that share their first 16 bytes give the same field.
    EXPECT_EQ(Field("0123456789abcdefXYZ", key), Field("0123456789abcdef", key));
    EXPECT_NE(Field("0123456789abcdeX", key), Field("0123456789abcdef", key));
}

TEST(LauncherTokenTest, Parts) {
    struct Case {
        const char* token;
        bool ok;
        std::string account, ticket;
    } cases[] = {
        {"/N:player /V:ticket123", true, "player", "ticket123"},
        {"/V:t1 /N:p1", true, "p1", "t1"},        // order does not matter
        {"/N:a /N:b /V:x /V:y", true, "b", "y"},  // the last word counts
        {"/N:only", true, "only", ""},            // no ticket part
        {"junk /X:zz /N:  spaced /V:v", true, "spaced", "v"},
        {"/N:", true, "", ""},
        {"/N", true, "keep", ""},                                       // no ':' - not a part
        {"/N:abcdefghijklmnopqrst", true, "abcdefghijklmnopqrst", ""},  // 20 bytes fit
        {"/N:abcdefghijklmnopqrstu", false, "", ""},                    // 21 do not
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.token);
        char account[kLoginAccountSize] = "keep";
        char ticket[kLaunchTicketSize] = {};
        EXPECT_EQ(ScanLauncherToken(c.token, account, ticket), c.ok);
        if (!c.ok) continue;
        EXPECT_EQ(std::string(account), c.account);
        EXPECT_EQ(std::string(ticket), c.ticket);
    }
    char account[kLoginAccountSize] = {};
    char ticket[kLaunchTicketSize] = {};
    EXPECT_TRUE(ScanLauncherToken(("/V:" + std::string(199, 'v')).c_str(), account, ticket));
    EXPECT_FALSE(ScanLauncherToken(("/V:" + std::string(200, 'v')).c_str(), account, ticket));
}

// Every cell of the family (P = password field, the token, the ticket).
TEST(LoginFamilyTest, EveryLine) {
    char out[kLoginLineSize];
    auto s = [&](int n) { return n > 0 ? std::string(out, size_t(n)) : std::string("<none>"); };
    struct Case {
        const char* what;
        std::string got, want;
    } cases[] = {
        {"account", s(FormatAccountLogin(out, sizeof out, "acc", "P")), "LOGIN acc P\r\n"},
        {"slot 0", s(FormatSlotLogin(out, sizeof out, 0, "acc", "P", 6)), "LOGIN acc P 6\r\n"},
        {"slot 1", s(FormatSlotLogin(out, sizeof out, 1, "acc", "tick", 1)), "LOGIN3 acc tick 1\r\n"},
        {"slot 2", s(FormatSlotLogin(out, sizeof out, 2, "acc", "the token", 3)), "LOGIN2 the token 3\r\n"},
        {"version 0", s(FormatVersionLine(out, sizeof out, 0)), "version 0\r\n"},
        {"version 1", s(FormatVersionLine(out, sizeof out, 1)), "version 1\r\n"},
        {"version 2", s(FormatVersionLine(out, sizeof out, 2)), "version 1\r\n"},
        {"create 0 sex 2", s(FormatCreateLogin(out, sizeof out, 0, "acc", "P", "Hero", 2, 0, 0, -1)),
         "LOGIN acc P Hero 2 1001 1001 -1\r\n"},
        {"create 1 sex 1", s(FormatCreateLogin(out, sizeof out, 1, "acc", "tick", "Hero", 1, 4, 7, 3)),
         "LOGIN3 acc tick Hero 1 5 8 3\r\n"},
        {"create 2", s(FormatCreateLogin(out, sizeof out, 2, "acc", "tok en", "Hero", 1, 0, 1, 2)),
         "LOGIN2 tok en Hero 1 1 2 2\r\n"},
        {"launcher 0", s(FormatLauncherLogin(out, sizeof out, 0, "acc", "tick", "tok")), "<none>"},
        {"launcher 1", s(FormatLauncherLogin(out, sizeof out, 1, "acc", "tick", "tok")), "LOGIN3 acc tick\r\n"},
        {"launcher 1 no ticket", s(FormatLauncherLogin(out, sizeof out, 1, "acc", "", "tok")), "LOGIN3 acc \r\n"},
        {"launcher 2", s(FormatLauncherLogin(out, sizeof out, 2, "acc", "tick", " a  b ")), "LOGIN2  a  b \r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.got, c.want);
    }
    // A line that does not fit is not made at all (no cut line goes out).
    const std::string token(299, 't');
    char small[64];
    EXPECT_EQ(FormatSlotLogin(small, sizeof small, 2, "acc", token.c_str(), 1), 0);
    EXPECT_GT(FormatCreateLogin(out, sizeof out, 2, "acc", token.c_str(), "abcdefghijkl", 2, 4, 7, 6), 0);
}

// --- on the wire ------------------------------------------------------------------

constexpr int kWait = 5000;

class LoginOnTheWireTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        WEngine_SetHeadless(true);
        ASSERT_TRUE(server_.Listen());
        Objects().game.Make(nullptr, 0, 0, 800, 600);
        Objects().net.Make();
        g_net->resync_pause_ms = 0;
        Objects().menu_server.Make(nullptr, 0, 0, 0, 0);
        for (int i = 0; i < 32; ++i) key_[size_t(i)] = uint8_t(0xA0 + i);
    }
    void TearDown() override {
        std::memset(g_launchTicket, 0, sizeof g_launchTicket);
        WipeLoginPassword();
        GlobalsFixture::TearDown();
    }
    void SetLaunch(int mode, const std::string& token) {
        token_ = token;
        g_frontEndHooks.launch_mode = [mode] { return mode; };
        g_frontEndHooks.launch_token = [this] { return token_.c_str(); };
        g_recordHooks.launch_mode = [mode] { return mode; };
    }
    // Connects, runs the key exchange (mode 1) or a plain greeting (mode 0) and
    // sends the login greeting; the client takes every record up to it.
    void Greet(uint8_t cipherMode) {
        g_net->Connect(server_.Address().c_str());
        ASSERT_TRUE(server_.Accept(kWait));
        if (cipherMode == 0)
            ASSERT_TRUE(server_.SendGreeting(0));
        else
            ASSERT_TRUE(server_.Handshake(cipherMode));
        server_.StartReader();
        Bytes payload(3 + 32 + 4, 0);
        payload[0] = 1;  // the greeting, then two bytes, the key and the server time
        payload[1] = 0xAA;
        payload[2] = 0xBB;
        for (size_t i = 0; i < 32; ++i) payload[3 + i] = key_[i];
        payload[35] = 0x10;
        ASSERT_TRUE(server_.SendRecords(TestServer::ShortRecord(73, payload)));
        std::vector<uint8_t> buf(NetLink::kMaxRecord);
        for (int tries = 0; tries < 50; ++tries) {
            g_net->WaitIncoming(200);
            const int n = g_net->Receive(buf.data());
            if (n <= 0) continue;
            const bool greeting = n > 2 && buf[1] == 73;
            HandleServerMsg(buf.data(), buf.size());
            if (greeting) return;
        }
        FAIL() << "no greeting";
    }
    std::vector<std::string> Lines(size_t count) {
        EXPECT_TRUE(server_.WaitLines(count, kWait));
        return server_.Lines();
    }

    TestServer server_;
    Bytes key_ = Bytes(32);
    std::string token_;
};

TEST_F(LoginOnTheWireTest, LaunchModeOneSendsAccountAndTicket) {
    SetLaunch(1, "/V:tk-42 /N:wanderer");
    g_menuServer->Show(true);
    Greet(1);
    ASSERT_EQ(Lines(1)[0], "LOGIN3 wanderer tk-42\r\n");
    EXPECT_STREQ(g_game->account_name, "wanderer");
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
TEST_F(LoginOnTheWireTest, LaunchModeZeroSendsTheAccountLine) {
    SetLaunch(0, "");
    Greet(1);
    // The greeting makes the login screen send what its boxes hold (empty here).
    ASSERT_EQ(Lines(1)[0].rfind("LOGIN  ", 0), 0u);
    ASSERT_EQ(SendAccountLogin("wanderer", "pa55word"), 1);
    const std::string line = Lines(2)[1];
    ASSERT_EQ(line.rfind("LOGIN wanderer ", 0), 0u) << line;
    const std::string field = line.substr(15, 32);
    EXPECT_EQ(line.size(), 15u + 32 + 2);
    Bytes block(16, 0);
    std::memcpy(block.data(), "pa55word", 8);
    EXPECT_EQ(TestServer::AesDecipher(CipherKey(key_.data()), Unhex(field)), block);
    EXPECT_STREQ(g_game->account_name, "wanderer");

    // The selection line of a later connection enciphers the kept password again,
    // with no version line before it.
    ASSERT_EQ(SendSlotLoginLine(5), 1);
    const std::string slot = Lines(3)[2];
    EXPECT_EQ(slot, "LOGIN wanderer " + field + " 6\r\n");
    // The creation line comes after its version line.
    ASSERT_EQ(SendCreateLoginLines("Hero", 2, 0, 0, -1), 1);
    const auto all = Lines(5);
    EXPECT_EQ(all[3], "version 0\r\n");
    EXPECT_EQ(all[4], "LOGIN wanderer " + field + " Hero 2 1001 1001 -1\r\n");
    // An empty or over-long name sends nothing.
    EXPECT_EQ(SendCreateLoginLines("", 1, 0, 0, 1), 0);
    EXPECT_EQ(SendCreateLoginLines("abcdefghijklm", 1, 0, 0, 1), 0);
    EXPECT_FALSE(server_.WaitLines(6, 300));

    // Once the front-end screens go, the password is wiped.
    WipeLoginPassword();
    EXPECT_EQ(std::string(g_loginPassword), "");
}

// A greeting that chose plain traffic gets no password field.
TEST_F(LoginOnTheWireTest, PlainTrafficSendsNoPassword) {
    SetLaunch(0, "");
    Greet(0);
    EXPECT_EQ(g_net->State(), HandshakePlain);
    EXPECT_EQ(SendAccountLogin("wanderer", "pa55word"), 0);
    EXPECT_EQ(SendSlotLoginLine(0), 0);
    EXPECT_FALSE(server_.WaitLines(1, 300));
}

}  // namespace
