#include <gtest/gtest.h>

#include <string>

#include "core/Charset.h"
#include "core/Config.h"
#include "support/CoreFixture.h"

namespace {

class CharsetTest : public CoreFixture {
protected:
    // A table file with one mapping: (lead, trail) -> (toLead, toTrail).
    std::string TableWith(uint8_t lead, uint8_t trail, uint8_t toLead, uint8_t toTrail) {
        std::string bytes(size_t(CharsetTable::kEntries) * 2, '\0');
        size_t i = (size_t(lead - 0x81) * CharsetTable::kTrails + size_t(trail - 0x40)) * 2;
        bytes[i] = char(toLead);
        bytes[i + 1] = char(toTrail);
        return bytes;
    }
};

TEST_F(CharsetTest, MissingFilesLeaveTablesZero) {
    CharsetTable t(dir());
    EXPECT_EQ(t.GbkEntry(0xB0, 0xA1), 0);
    std::string s = "a\xB0\xA1z";
    t.GbkToBig5(s.data());
    EXPECT_STREQ(s.c_str(), "a");  // an unmapped pair ends the text
}

TEST_F(CharsetTest, ConvertsPairsBothWays) {
    WriteFile("table_gbktob5.txt", TableWith(0xB0, 0xA1, 0xB0, 0xDA));
    WriteFile("table_b5togbk.txt", TableWith(0xB0, 0xDA, 0xB0, 0xA1));
    CharsetTable t(dir());
    EXPECT_EQ(t.GbkEntry(0xB0, 0xA1), 0xDAB0);
    std::string s = "x\xB0\xA1y";
    t.GbkToBig5(s.data());
    EXPECT_EQ(s, "x\xB0\xDAy");
    t.Big5ToGbk(s.data());
    EXPECT_EQ(s, "x\xB0\xA1y");

    // Pairs outside the table are left alone, never looked up out of range.
    std::string edge = "\xFF\xA1\xB0\xFF";
    t.GbkToBig5(edge.data());
    EXPECT_EQ(edge, "\xFF\xA1\xB0\xFF");
    EXPECT_EQ(t.GbkEntry(0xFF, 0x40), 0);
    EXPECT_EQ(t.GbkEntry(0x81, 0xFF), 0);
}

TEST_F(CharsetTest, ShortFileLeavesTheRestZero) {
    WriteFile("table_gbktob5.txt", std::string("\x11\x22", 2));
    CharsetTable t(dir());
    EXPECT_EQ(t.GbkEntry(0x81, 0x40), 0x2211);
    EXPECT_EQ(t.GbkEntry(0x81, 0x41), 0);
}

TEST_F(CharsetTest, DisplayConversion) {
    WriteFile("table_gbktob5.txt", TableWith(0xB0, 0xA1, 0xB0, 0xDA));
    WriteFile("table_b5togbk.txt", TableWith(0xB0, 0xDA, 0xB0, 0xA1));
    CharsetTable t(dir());
    g_charsetTable = &t;

    // Default mode: the text itself.
    const char* lit = "\xB0\xA1";
    EXPECT_EQ(GbkToDisplay(lit), lit);
    EXPECT_EQ(DisplayToGbk(lit), lit);
    std::string inplace = "\xB0\xA1";
    GbkToDisplayInPlace(inplace.data());
    EXPECT_EQ(inplace, "\xB0\xA1");

    g_systemCodePage = 1;
    const char* first = GbkToDisplay(lit);
    EXPECT_NE(first, lit);
    EXPECT_STREQ(first, "\xB0\xDA");
    EXPECT_STREQ(DisplayToGbk(first), "\xB0\xA1");
    GbkToDisplayInPlace(inplace.data());
    EXPECT_EQ(inplace, "\xB0\xDA");

    // Ten rotating buffers: the eleventh conversion reuses the first buffer.
    g_displayBufferIndex = 0;
    const char* a = GbkToDisplay("one");
    for (int i = 0; i < 9; ++i) EXPECT_NE(GbkToDisplay("x"), a);
    EXPECT_EQ(GbkToDisplay("two"), a);
    EXPECT_STREQ(a, "two");

    // Long texts are cut to 511 bytes.
    std::string longText(2000, 'q');
    EXPECT_EQ(std::string(GbkToDisplay(longText.c_str())).size(), 511u);
    g_charsetTable = nullptr;
}

}  // namespace
