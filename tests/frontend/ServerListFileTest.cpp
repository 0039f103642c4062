// The server list file's cases as one table: each text is written as server.lst
// and read back.
#include "frontend/ServerListFile.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/ProgramDir.h"
#include "support/FrontEndFixture.h"

namespace {

class ServerListFileTest : public FrontEndFixture {
protected:
    ServerListFile Read(const std::string& text) {
        WriteFile("server.lst", text);
        ServerListFile f;
        EXPECT_TRUE(f.Read(ProgramFile("server.lst").c_str()));
        return f;
    }
};

std::string Servers(int count) {
    std::string s;
    for (int i = 0; i < count; ++i) s += "s" + std::to_string(i) + " 10.0.0." + std::to_string(i) + " 7000 0 1\n";
    return s;
}

TEST_F(ServerListFileTest, Cases) {
    struct Case {
        const char* what;
        std::string text;
        int groups;
        int first_count;   // servers of group 0 (or of the group `check`)
        int check = 0;     // group checked
        std::string name;  // its name
        std::string host;  // its ping host
    } cases[] = {
        {"one group", "[East]\nping.east\nA 1.2.3.4 7000 0 1\n[END]\n", 1, 1, 0, "East", "ping.east"},
        {"no group line", "just a comment\n", 0, 0},
        {"group then group", "[A]\nh\n[B]\nh2\nx 1.1.1.1 1 0 1\n[END]\n", 2, 0, 0, "A", "h"},
        {"35 servers keep 30", "[G]\nh\n" + Servers(35) + "[END]\n", 1, 30, 0, "G", "h"},
        {"comment and BOM before '['", "\xEF\xBB\xBF# servers\r\n\r\n[G]\r\nh\r\n\r\nx 1.1.1.1 1 0 1\r\n[END]\r\n", 1,
         1, 0, "G", "h"},
        {"no [END]: last group empty", "[A]\nh\nx 1.1.1.1 1 0 1\n[B]\nh\ny 2.2.2.2 2 0 1\n", 2, 0, 1, "B", "h"},
        {"no [END]: earlier group kept", "[A]\nh\nx 1.1.1.1 1 0 1\n[B]\nh\n", 2, 1, 0, "A", "h"},
        {"missing ']' loses the last character", "[Easts\nh\n[END]\n", 1, 0, 0, "East", "h"},
        {"'[' alone gives an empty name", "[\nh\n[END]\n", 1, 0, 0, "", "h"},
        {"long name cut to 19 bytes", "[abcdefghijklmnopqrstuvwxyz]\nh\n[END]\n", 1, 0, 0, "abcdefghijklmnopqrs", "h"},
        {"name cut before a character", "[aaaaaaaaaaaaaaaaa中文]\nh\n[END]\n", 1, 0, 0, "aaaaaaaaaaaaaaaaa", "h"},
        {"missing ']' after a Chinese name", "[东区\nh\n[END]\n", 1, 0, 0, "东", "h"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ServerListFile f = Read(c.text);
        ASSERT_TRUE(f.groups);
        EXPECT_EQ(f.group_count, c.groups);
        if (c.groups == 0) continue;
        const ServerGroup& g = f.groups[c.check];
        EXPECT_EQ(g.server_count, c.first_count);
        EXPECT_EQ(std::string(g.name), c.name);
        EXPECT_EQ(std::string(g.ping_host), c.host);
    }
}

TEST_F(ServerListFileTest, ServerLines) {
    struct Case {
        const char* line;
        std::string name, address;
        int port, extra, flag;
    } cases[] = {
        {"North_Gate 10.1.2.3 7000 0 1", "North Gate", "10.1.2.3", 7000, 0, 1},
        {"only-name", "only-name", "", 0, 0, 0},
        {"name 1.2.3.4", "name", "", 0, 0, 0},  // one blank: no address
        {"name 1.2.3.4 ", "name", "1.2.3.4", 0, 0, 0},
        {"name 1.2.3.4 8000", "name", "1.2.3.4", 8000, 0, 0},
        {"n 1.2.3.4 8000 5 -1", "n", "1.2.3.4", 8000, 5, -1},
        {"n 1.2.3.4 99999999999 1 1", "n", "1.2.3.4", 2147483647, 1, 1},
        {"a_very_long_server_name_here 1.2.3.4 1 0 1", "a very long server ", "1.2.3.4", 1, 0, 1},
        {"n 123456789012345678901234 1 0 1", "n", "1234567890123456789", 1, 0, 1},
        {"东门 1.2.3.4 7000 0 2", "东门", "1.2.3.4", 7000, 0, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        ServerGroup g;
        ParseServerLine(c.line, g, 3);
        EXPECT_EQ(std::string(g.server_name[3]), c.name);
        EXPECT_EQ(std::string(g.address[3]), c.address);
        EXPECT_EQ(g.port[3], c.port);
        EXPECT_EQ(g.extra[3], c.extra);
        EXPECT_EQ(g.login_flag[3], c.flag);
    }
}

// The 31st to 35th server lines change nothing, and a line longer than the
// reader's buffer is cut, not spilled into the next entry.
TEST_F(ServerListFileTest, ExtraServersAndLongLines) {
    ServerListFile f = Read("[G]\nh\n" + Servers(35) + "[END]\n");
    EXPECT_STREQ(f.groups[0].server_name[29], "s29");
    EXPECT_STREQ(f.groups[0].address[29], "10.0.0.29");

    ServerListFile longLine =
        Read("[G]\nh\nname 1.2.3.4 7000 0 1" + std::string(300, ' ') + "9\nb 5.6.7.8 1 0 1\n[END]\n");
    EXPECT_EQ(longLine.groups[0].server_count, 2);
    EXPECT_STREQ(longLine.groups[0].server_name[1], "b");
}

// More than 100 groups: the table keeps the first 100 and stops there.
TEST_F(ServerListFileTest, AtMostAHundredGroups) {
    std::string text;
    for (int i = 0; i < 130; ++i) text += "[g" + std::to_string(i) + "]\nhost\nx 1.1.1.1 1 0 1\n";
    text += "[END]\n";
    ServerListFile f = Read(text);
    EXPECT_EQ(f.group_count, ServerListFile::kMaxGroups);
    EXPECT_STREQ(f.groups[99].name, "g99");
    EXPECT_EQ(f.groups[99].server_count, 1);
}

TEST_F(ServerListFileTest, MissingFileGivesNoTable) {
    ServerListFile f;
    EXPECT_FALSE(f.Read(ProgramFile("server.lst").c_str()));
    EXPECT_FALSE(f.groups);
    EXPECT_EQ(f.group_count, -1);
}

}  // namespace
