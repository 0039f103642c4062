// The login lines: the password field (known answers, key byte order, cuts),
// the launcher token's parts and every line of the family (the lines of each
// launch mode on the wire: tests/app/frontend/LoginLinesTest.cpp).
#include "frontend/LoginLines.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TestServer.h"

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
        {"/N:p\r\n/V:t\f", true, "p", "t"},                             // any white space ends a word
        {"/N:\v\npl\x0b/V:t", true, "pl", "t"},                         // and is skipped before one
        {"/N:    a/V:x", true, "a/V:x", "x"},  // the scan goes on the word's length past the ':'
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

}  // namespace
