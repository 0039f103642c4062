#include "core/TextReader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "support/CoreFixture.h"

namespace {

TEST(CopyLineTest, CopiesOneLineAndSkipsLineEnds) {
    struct Case {
        const char* text;
        size_t cap;
        const char* line;
        size_t advance;  // from the start of the text
    } cases[] = {
        {"abc\r\n\r\ndef", 64, "abc", 7},
        {"abc\ndef", 64, "abc", 4},
        {"abc", 64, "abc", 4},  // the end: just past the terminator
        {"", 64, "", 1},
        {"\r\n\nx", 64, "", 3},
        {"abcdef\nx", 4, "abc", 7},  // cut at cap - 1, the rest of the line skipped
        {"abcdef", 1, "", 7},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        char dst[64];
        std::memset(dst, 'Z', sizeof dst);
        const char* next = CopyLine(c.text, dst, c.cap);
        EXPECT_STREQ(dst, c.line);
        EXPECT_EQ(size_t(next - c.text), c.advance);
    }
    EXPECT_EQ(CopyLine(nullptr, nullptr, 0), nullptr);
}

class TextReaderTest : public CoreFixture {
protected:
    std::vector<std::string> ReadAll(const std::string& content, size_t bufSize = 64) {
        WriteFile("server.lst", content);
        TextReader r;
        std::vector<std::string> lines;
        if (!r.Open((dir() + "/server.lst").c_str(), "rb")) return {"<not opened>"};
        std::vector<char> buf(bufSize);
        while (r.ReadLine(buf.data(), buf.size()) > 0) lines.push_back(buf.data());
        return lines;
    }
};

using V = std::vector<std::string>;

TEST_F(TextReaderTest, LinesFromTheFirstBracket) {
    EXPECT_EQ(ReadAll("junk line\r\n[group]\r\nname=1\r\n\r\nhost=2\r\n"), (V{"[group]", "name=1", "host=2"}));
    EXPECT_EQ(ReadAll("pre[a]\nb"), (V{"[a]", "b"}));
    EXPECT_EQ(ReadAll("no bracket at all\nx\n"), V{});
    EXPECT_EQ(ReadAll(""), V{});
}

TEST_F(TextReaderTest, LongLinesAreCutToTheBuffer) {
    std::string longLine(5000, 'x');
    EXPECT_EQ(ReadAll("[a]\n" + longLine + "\nnext\n", 16), (V{"[a]", std::string(15, 'x'), "next"}));
}

TEST_F(TextReaderTest, EmbeddedZerosEndLinesButNotTheText) {
    EXPECT_EQ(ReadAll(std::string("[a]\nb\0c\nd", 9)), (V{"[a]", "b", "c", "d"}));
}

TEST_F(TextReaderTest, MissingFileAndBackslashPaths) {
    TextReader r;
    EXPECT_FALSE(r.Open((dir() + "/none.lst").c_str(), "rb"));
    char buf[8];
    EXPECT_EQ(r.ReadLine(buf, sizeof buf), 0u);

    WriteFile("sub/server.lst", "[s]\n");
    std::string path = dir() + "\\sub\\server.lst";
    ASSERT_TRUE(r.Open(path.c_str(), "rb"));
    EXPECT_EQ(r.ReadLine(buf, sizeof buf), 4u);  // the line and its line end
    EXPECT_STREQ(buf, "[s]");
    EXPECT_EQ(r.ReadLine(buf, 0), 0u);
}

}  // namespace
