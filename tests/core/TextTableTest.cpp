#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "core/DisplayText.h"
#include "core/TextTable.h"
#include "support/CoreFixture.h"

namespace {

class TextTableTest : public CoreFixture {};

int LoadFrom(const std::string& body) {
    std::string bytes = "\xEF\xBB" + body;  // two leading bytes are skipped
    return LoadTextTableFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

TEST_F(TextTableTest, LineRules) {
    struct Case {
        const char* name;
        std::string body;
        std::vector<std::string> lines;
    } cases[] = {
        {"CR LF", "one\r\ntwo\r\n", {"one", "two"}},
        {"LF only keeps the whole line", "one\ntwo\n", {"one", "two"}},
        {"CR alone is an empty line", "one\r\n\r\nthree\r\n", {"one", "", "three"}},
        {"bare LF ends the table", "one\r\n\ntwo\r\n", {"one"}},
        {"a last line without its LF is cut: left out", "one\r\ntail", {"one"}},
        {"a last line cut after its CR is left out", "one\r\ntail\r", {"one"}},
        {"a file cut inside its first line has no lines", "tail", {}},
        {"UTF-8 kept", "\xE4\xB8\xAD\r\n", {"\xE4\xB8\xAD"}},
        {"empty file", "", {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(LoadFrom(c.body), int(c.lines.size())) << c.name;
        EXPECT_EQ(g_textLineCount, int(c.lines.size())) << c.name;
        for (size_t i = 0; i < c.lines.size(); ++i) {
            ASSERT_NE(g_textLines[i], nullptr) << c.name;
            EXPECT_EQ(std::string(g_textLines[i]), c.lines[i]) << c.name << " line " << i;
        }
        EXPECT_EQ(g_textLines[c.lines.size()], nullptr) << c.name;
    }
}

TEST_F(TextTableTest, StopsAtThreeThousandLines) {
    std::string body;
    for (int i = 0; i < kTextLineMax + 5; ++i) body += "L" + std::to_string(i) + "\r\n";
    EXPECT_EQ(LoadFrom(body), kTextLineMax);
    EXPECT_STREQ(g_textLines[kTextLineMax - 1], "L2999");
    EXPECT_STREQ(GetTextLine(kTextLineMax), "");
    EXPECT_STREQ(GetTextLine(-1), "");
}

TEST_F(TextTableTest, FileAndFree) {
    std::string path = dir() + "/menu/vl.dat";
    EXPECT_EQ(LoadTextTable(path.c_str()), 0);  // missing file: empty table
    EXPECT_EQ(g_textLineCount, 0);
    EXPECT_STREQ(GetTextLine(0), "");

    WriteFile("menu/vl.dat",
              "\xEF\xBB"
              "hello\r\nworld\r\n");
    EXPECT_EQ(LoadTextTable(), 2);  // program folder by default
    EXPECT_STREQ(GetTextLine(1), "world");
    FreeTextTable();
    EXPECT_EQ(g_textLineCount, 0);
    EXPECT_EQ(g_textLines[0], nullptr);

    WriteFile("menu/vl.dat", "x");  // shorter than the skipped bytes
    EXPECT_EQ(LoadTextTable(), 0);

    // Larger than any display-text table: refused, not read.
    WriteFile("menu/vl.dat", std::string(kTextTableMaxBytes + 1, 'a'));
    EXPECT_EQ(LoadTextTable(), 0);
    EXPECT_EQ(g_textLineCount, 0);
}

// The keyed section after the numbered lines: the data's wording of the
// client's built-in texts, looked up by the built-in text.
TEST_F(TextTableTest, KeyedSectionWordsTheBuiltInTexts) {
    struct Case {
        const char* name;
        std::string section;
        const char* builtin;
        const char* shown;
    } cases[] = {
        {"a plain text", "\xE9\x87\x91\tGold\r\n", "\xE9\x87\x91", "Gold"},
        {"LF alone ends a line too", "a\tA\nb\tB\n", "b", "B"},
        {"a text the section lacks stays", "a\tA\r\n", "b", "b"},
        {"escapes in both halves", "x\\ny\\e%s\tX\\e%s\\n\\\\\r\n", "x\ny\x1b%s", "X\x1b%s\n\\"},
        {"the same conversions", "%d of %s\t%d von %s\r\n", "%d of %s", "%d von %s"},
        {"widths and precisions may differ", "%02d:%.32s\t%d - %s\r\n", "%02d:%.32s", "%d - %s"},
        {"another conversion is refused", "%d gold\t%s gold\r\n", "%d gold", "%d gold"},
        {"a missing conversion is refused", "%d of %d\t%d\r\n", "%d of %d", "%d of %d"},
        {"an extra conversion is refused", "cost\tcost %s\r\n", "cost", "cost"},
        {"a positional conversion is refused", "%d\t%1$d\r\n", "%d", "%d"},
        {"%% is no conversion", "100%%\t%% 100\r\n", "100%%", "%% 100"},
        {"the first line of a text wins", "a\tfirst\r\na\tsecond\r\n", "a", "first"},
        {"a line without a tab is a comment", "# a\tb notes\r\nno tab here\r\nc\tC\r\n", "c", "C"},
        {"an empty half is no entry", "\tX\r\ny\t\r\n", "y", "y"},
        {"a keyed line cut before its line feed is left out", "b\tB\r\na\tA", "a", "a"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(LoadFrom("one\r\ntwo\r\n\n" + c.section), 2) << c.name;
        EXPECT_STREQ(GetTextLine(1), "two") << c.name;
        EXPECT_STREQ(DisplayText(c.builtin), c.shown) << c.name;
    }
    // Without a section, or with the table freed, every text is its own.
    LoadFrom("one\r\n");
    EXPECT_EQ(KeyedTextCount(), 0);
    EXPECT_STREQ(DisplayText("x"), "x");
    LoadFrom("one\r\n\na\tA\r\n");
    EXPECT_EQ(KeyedTextCount(), 1);
    FreeTextTable();
    EXPECT_STREQ(DisplayText("a"), "a");
    EXPECT_EQ(DisplayText(nullptr), nullptr);
}

}  // namespace
