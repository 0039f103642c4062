#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/Config.h"
#include "support/CoreFixture.h"

namespace {

class ConfigTest : public CoreFixture {};

TEST_F(ConfigTest, DefaultsWithoutIniFile) {
    ReadLogSettings();
    int noUpdate = ReadStartSettings();
    int focusMin = ReadFocusAndRecordSettings();
    ReadIniSettings();
    EXPECT_EQ(g_writeLog, 0);
    EXPECT_EQ(g_checkObj, 0);
    EXPECT_EQ(g_walkMessage, 0);
    EXPECT_EQ(g_systemCodePage, 0);
    EXPECT_EQ(g_gmMode, 0);
    EXPECT_EQ(noUpdate, 0);
    EXPECT_EQ(g_charVersion, 1);
    EXPECT_EQ(focusMin, 0);
    EXPECT_EQ(g_record, 1);
    EXPECT_STREQ(g_serverHost, "127.0.0.1");
    EXPECT_EQ(g_serverPort, 8888);
    EXPECT_EQ(g_runMode, 0);
    EXPECT_EQ(g_playMode, 0);
    EXPECT_EQ(g_recordMode, 1);
    EXPECT_EQ(g_checkMap, 0);
    EXPECT_EQ(g_debug, 0);
    EXPECT_EQ(g_newcharMessage, 0);
    EXPECT_EQ(g_clickWalk, 1);
}

TEST_F(ConfigTest, ReadsEveryKey) {
    WriteFile("vd.ini",
              "[LOGIN]\r\nWriteLog=5\r\nCheckObj=1\r\nWalkMessage=1\r\nSystem=1\r\nI_am_a_gm_yo=1\r\n"
              "NoUpdate=1\r\nCharVersion=3\r\nFocusMin=1\r\nRecord=0\r\nHost=192.168.100.200\r\nPort=9001\r\n"
              "RunMode=2\r\nPlayMode=7\r\nRecordMode=0\r\nCheckMap=1\r\ndebug=1\r\nnewchar_message=4\r\n");
    ReadLogSettings();
    EXPECT_EQ(g_writeLog, 1);  // any non-zero number switches it on
    EXPECT_EQ(g_checkObj, 1);
    EXPECT_EQ(ReadStartSettings(), 1);
    EXPECT_EQ(g_walkMessage, 1);
    EXPECT_EQ(g_systemCodePage, 1);
    EXPECT_EQ(g_gmMode, 1);
    EXPECT_EQ(g_charVersion, 3);
    EXPECT_EQ(ReadFocusAndRecordSettings(), 1);
    EXPECT_EQ(g_record, 0);
    ReadIniSettings();
    EXPECT_STREQ(g_serverHost, "192.168.100.200");  // a full dotted address is kept whole
    EXPECT_EQ(g_serverPort, 9001);
    EXPECT_EQ(g_runMode, 2);
    EXPECT_EQ(g_playMode, 7);
    EXPECT_EQ(g_recordMode, 0);
    EXPECT_EQ(g_checkMap, 1);
    EXPECT_EQ(g_debug, 1);
    EXPECT_EQ(g_newcharMessage, 4);
}

TEST_F(ConfigTest, BrokenValuesTakeDefaults) {
    WriteFile("vd.ini",
              "[LOGIN]\nRecord=abc\nPort=\nCharVersion=12345678901234567890123456789012345678901234567890\n"
              "\x01\x02garbage without section\n[LOGIN\nWriteLog=zz\n");
    ReadLogSettings();
    EXPECT_EQ(g_writeLog, 0);
    ReadStartSettings();
    ReadFocusAndRecordSettings();
    EXPECT_EQ(g_record, 1);
    ReadIniSettings();
    EXPECT_EQ(g_serverPort, 8888);
}

TEST_F(ConfigTest, CharsetKeysWritten) {
    WriteFile("vd.ini", "[LOGIN]\nNoUpdate=1\n");
    WriteCharsetSettings();
    std::string ini = ReadFile("vd.ini");
    EXPECT_NE(ini.find("NoUpdate=1"), std::string::npos);
    EXPECT_NE(ini.find("[CHS]"), std::string::npos);
    EXPECT_NE(ini.find("LOCAL=0"), std::string::npos);
    EXPECT_NE(ini.find("ACP=0"), std::string::npos);
}

TEST_F(ConfigTest, WindowTitleForms) {
    EXPECT_EQ(ReadDatVersion(), "unknown version");
    WriteFile("patch.ini", "[Net]\nDatVersion=1.2.3\n");
    EXPECT_EQ(ReadDatVersion(), "1.2.3");
    WriteFile("patch.ini", "[Net]\nDatVersion=" + std::string(60, 'v') + "\n");
    EXPECT_EQ(ReadDatVersion(), std::string(29, 'v'));

    struct Case {
        int number;
        const char* version;
        const char* title;
    } cases[] = {
        {0, "1.2.3", "Morvanth - Selvaris.1.2.3"},
        {1234, "1.2.3", "Morvanth (1234)--version:2008.04.02.1.1.2.3"},
        {-5, "unknown version", "Morvanth (-5)--version:2008.04.02.1.unknown version"},
    };
    for (const auto& c : cases) EXPECT_EQ(BuildWindowTitle(c.number, c.version), c.title);
}

TEST_F(ConfigTest, LogFiles) {
    WriteLog("not written");
    EXPECT_FALSE(Exists("log.txt"));
    g_writeLog = 1;
    WriteLog("first");
    WriteLog("second");
    EXPECT_EQ(ReadFile("log.txt"), "first\nsecond\n");

    WriteFreeLog("net while");
    EXPECT_EQ(ReadFile("_Free.txt"), "net while\n");
    WriteTempLog("temp");
    std::string temp = ReadFile("templog.txt");
    EXPECT_NE(temp.find(" temp\n"), std::string::npos);

    // Without a chat box, messages go to logintxt.txt without a line end.
    LogMessage("%s %d", "login", 7);
    LogMessage("%s", "%s%n");  // texts are never a format
    EXPECT_EQ(ReadFile("logintxt.txt"), "login 7%s%n");
    std::string huge(20000, 'x');
    LogMessage("%s", huge.c_str());
    EXPECT_EQ(ReadFile("logintxt.txt").size(), std::string("login 7%s%n").size() + 10239);

    // With a sink that takes them (the game's chat box), they go there.
    std::vector<std::string> sunk;
    g_logSink = [&](const char* text) {
        sunk.push_back(text);
        return true;
    };
    LogMessage("to the chat %d", 1);
    EXPECT_EQ(sunk, std::vector<std::string>{"to the chat 1"});
    EXPECT_EQ(ReadFile("logintxt.txt").size(), std::string("login 7%s%n").size() + 10239);
}

}  // namespace

#include "core/IniReader.h"

namespace {

TEST(IniReaderTest, SectionsAndKeys) {
    const std::string text =
        "early=1\n"
        "[map]\r\n"
        "name=Harbour\r\n"
        "empty=\r\n"
        "spaced =x\n"
        "long=abcdef\n"
        "[cut\r\n"
        "k=v\n"
        "[last]\n"
        "tail=";
    IniReader r;
    char buf[8];
    EXPECT_FALSE(r.GetValue("map", "name", buf, sizeof buf));  // nothing loaded
    ASSERT_TRUE(r.OpenBytes(text.data(), text.size()));
    EXPECT_EQ(r.section_count, 3u);

    struct Case {
        const char* section;
        const char* key;
        size_t size;
        bool found;
        const char* value;
    } cases[] = {
        {"map", "name", 8, true, "Harbour"},
        {"map", "empty", 8, true, ""},    // ends right after '='
        {"map", "spaced", 8, false, ""},  // a blank before '=' does not match
        {"map", "spaced ", 8, true, "x"},
        {"map", "long", 6, true, "abcde"},  // exactly size characters: cut to size - 1
        {"map", "long", 7, true, "abcdef"},
        {"cut", "k", 8, true, "v"},      // section name without ']' loses its CR
        {"map", "k", 8, false, ""},      // the search stops at the next section
        {"map", "early", 8, false, ""},  // before the first section: never found
        {"MAP", "name", 8, false, ""},   // case-sensitive
        {"last", "tail", 8, false, ""},  // value would start at the end of the text
        {"none", "name", 8, false, ""},
    };
    for (const auto& c : cases) {
        char out[16];
        std::memset(out, 'z', sizeof out);
        EXPECT_EQ(r.GetValue(c.section, c.key, out, c.size), c.found) << c.section << "/" << c.key;
        if (c.found) {
            EXPECT_STREQ(out, c.value) << c.section << "/" << c.key;
        }
    }
    r.Close();
    EXPECT_FALSE(r.GetValue("map", "name", buf, sizeof buf));
    EXPECT_FALSE(r.Open("missing/member.ini"));
}

}  // namespace
