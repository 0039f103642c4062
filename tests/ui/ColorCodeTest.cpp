// Colour escapes: the forms, the tables, unfinished escapes and ParseColorCode.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ui/ColorCode.h"

namespace {

constexpr uint32_t kDefault = 0x123456;
constexpr uint32_t kBefore = 0xABCDEF;  // the colour before the escape

struct EscapeCase {
    const char* text;
    ColorTable table;
    int consumed;
    uint32_t colour;
};

}  // namespace

TEST(ColorCodeTest, ConsumeReadsEachFormAndColour) {
    const EscapeCase cases[] = {
        {"\x1b[1;32mA", ColorTable::Standard, 7, 0x00FF00},
        {"\x1b[1;31m", ColorTable::Standard, 7, 0xFF0000},
        {"\x1b[1;37m", ColorTable::Standard, 7, 0xFFFFFF},
        {"\x1b[1;39mA", ColorTable::Standard, 7, kBefore},  // consumed, no change
        {"\x1b[1;30m", ColorTable::Standard, 7, kBefore},   // bright has no 0
        {"\x1b[2;37;0mA", ColorTable::Standard, 9, kDefault},
        {"\x1b[30m", ColorTable::Standard, 5, 0x000000},
        {"\x1b[35m", ColorTable::Standard, 5, 0x7F007F},
        {"\x1b[37m", ColorTable::Standard, 5, 0xBFBFBF},
        {"\x1b[38m", ColorTable::Standard, 5, kBefore},
        {"\x1bR", ColorTable::Standard, 2, 0xFF0000},
        {"\x1bW", ColorTable::Standard, 2, 0xFFFFFF},
        {"\x1bw", ColorTable::Standard, 2, 0xBFBFBF},
        {"\x1bk", ColorTable::Standard, 2, 0x000000},
        {"\x1bK", ColorTable::Standard, 2, 0x7F7F7F},
        {"\x1bp", ColorTable::Standard, 2, 0xF076FC},
        {"\x1bN", ColorTable::Standard, 2, kDefault},
        {"\x1bQ", ColorTable::Standard, 2, kBefore},
        {"\x1b]", ColorTable::Standard, 2, kBefore},
        {"\x1b"
         "e",
         ColorTable::Standard, 2, kBefore},  // outline letters are not standard
        {"\x1b"
         "a",
         ColorTable::Outline, 2, 0x27F52C},
        {"\x1b"
         "d",
         ColorTable::Outline, 2, 0xF2B13C},
        {"\x1b"
         "e",
         ColorTable::Outline, 2, 0xA956CE},
        {"\x1b"
         "f",
         ColorTable::Outline, 2, 0x14BFF4},
        {"\x1bR", ColorTable::Outline, 2, 0xFF0000},
        {"\x1b"
         "5",
         ColorTable::Standard, 1, kBefore},
        {"\x1b", ColorTable::Standard, 1, kBefore},
        // unfinished bracket forms: only the ESC is taken, the rest is text
        {"\x1b[3", ColorTable::Standard, 1, kBefore},
        {"\x1b[1;3", ColorTable::Standard, 1, kBefore},
        {"\x1b[2;37;0", ColorTable::Standard, 1, kBefore},
        {"\x1b[x", ColorTable::Standard, 1, kBefore},
    };
    for (const auto& c : cases) {
        uint32_t colour = kBefore;
        const int n = ConsumeColorEscape(c.text, std::strlen(c.text), kDefault, c.table, colour);
        EXPECT_EQ(n, c.consumed) << std::string(c.text + 1);
        EXPECT_EQ(colour, c.colour) << std::string(c.text + 1);
    }
}

TEST(ColorCodeTest, FormsAreBoundedByTheGivenLength) {
    // The bytes are there, but the text handed over ends before the 'm'.
    const char* text = "\x1b[1;32mA";
    uint32_t colour = kBefore;
    EXPECT_EQ(ConsumeColorEscape(text, 6, kDefault, ColorTable::Standard, colour), 1);
    EXPECT_EQ(colour, kBefore);
    EXPECT_EQ(ConsumeColorEscape(text, 7, kDefault, ColorTable::Standard, colour), 7);
    EXPECT_EQ(colour, 0x00FF00u);
    EXPECT_EQ(ConsumeColorEscape("A", 1, kDefault, ColorTable::Standard, colour), 0);
    EXPECT_EQ(ConsumeColorEscape(nullptr, 4, kDefault, ColorTable::Standard, colour), 0);
}

TEST(ColorCodeTest, EscapeLengthIsZeroForNoForm) {
    const struct {
        const char* text;
        int length;
    } cases[] = {
        {"\x1b[1;32m", 7},
        {"\x1b[2;37;0m", 9},
        {"\x1b[31m", 5},
        {"\x1bR", 2},
        {"\x1bQ", 2},
        {"\x1b[3", 0},
        {"\x1b"
         "5",
         0},
        {"\x1b", 0},
        {"R", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(ColorEscapeLength(c.text, std::strlen(c.text)), c.length) << c.text + 1;
}

TEST(ColorCodeTest, ParseColorCodeCountsBytesAfterTheEsc) {
    const struct {
        const char* text;
        int result;
        uint32_t colour;
    } cases[] = {
        {"\x1bQ", 1, kDefault},  // a letter that changes nothing gives the default
        {"\x1b"
         "5",
         0, kDefault},
        {"\x1b", 0, kDefault},
        {"A", 0, kDefault},
        {"\x1bR", 1, 0xFF0000},
        {"\x1bN", 1, kDefault},
        {"\x1b"
         "e",
         1, kDefault},  // the standard table only
        {"\x1b[1;32mX", 6, 0x00FF00},
        {"\x1b[1;39m", 6, kDefault},
        {"\x1b[2;37;0m", 8, kDefault},
        {"\x1b[31m", 4, 0x7F0000},
        {"\x1b[3", 1, kDefault},  // '[' read as a letter
        {"\x1b]", 1, kDefault},
        {"\x1b[1;3\0m", 1, kDefault},  // the terminator ends the form
    };
    for (const auto& c : cases) {
        uint32_t colour = 0xDEAD;
        EXPECT_EQ(ParseColorCode(c.text, kDefault, &colour), c.result) << c.text + 1;
        EXPECT_EQ(colour, c.colour) << c.text + 1;
    }
    uint32_t colour = 0;
    EXPECT_EQ(ParseColorCode(nullptr, kDefault, &colour), 0);
    EXPECT_EQ(colour, kDefault);
    EXPECT_EQ(ParseColorCode("\x1bR", kDefault, nullptr), 1);
}
