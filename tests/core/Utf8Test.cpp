#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/Utf8.h"

namespace {

struct DecodeCase {
    const char* name;
    std::string bytes;
    int start;
    uint32_t code;
    int next;
};

TEST(Utf8Test, DecodeForms) {
    const DecodeCase cases[] = {
        {"ascii", "A", 0, 'A', 1},
        {"end of text", "", 0, 0, 0},
        {"two bytes", "\xC3\xA9", 0, 0xE9, 2},
        {"three bytes", "\xE4\xB8\xAD", 0, 0x4E2D, 3},
        {"three bytes cut", "\xE4\xB8", 0, 0, 0},
        {"four bytes drop the lead's bits", "\xF4\x9F\x98\x80", 0, 0x1F600, 4},
        {"stray continuation takes five", "\x80\x81\x82\x83\x84", 0, 0x20C4, 5},
        {"stray continuation cut", "\x80\x81\x82", 0, 0, 0},
        {"from a position", "ab\xE4\xB8\xAD", 2, 0x4E2D, 5},
    };
    for (const auto& c : cases) {
        int pos = c.start;
        EXPECT_EQ(DecodeUtf8Char(c.bytes.c_str(), &pos), c.code) << c.name;
        EXPECT_EQ(pos, c.next) << c.name;
    }
    int pos = 0;
    EXPECT_EQ(DecodeUtf8Char(nullptr, &pos), 0u);
}

TEST(Utf8Test, WideRoundTrip) {
    uint16_t wide[8];
    ASSERT_EQ(Utf8ToWide(wide, 8, "a\xC3\xA9\xE4\xB8\xAD"), wide);
    EXPECT_EQ(wide[0], 'a');
    EXPECT_EQ(wide[1], 0xE9);
    EXPECT_EQ(wide[2], 0x4E2D);
    EXPECT_EQ(wide[3], 0);
    char out[16] = {};
    ASSERT_NE(WideToUtf8(out, sizeof out, wide), nullptr);
    EXPECT_STREQ(out, "a\xC3\xA9\xE4\xB8\xAD");

    // The count bounds the units written; a cut form ends the decoding.
    uint16_t two[2];
    Utf8ToWide(two, 2, "abc");
    EXPECT_EQ(two[0], 'a');
    EXPECT_EQ(two[1], 'b');
    uint16_t cut[4];
    Utf8ToWide(cut, 4, "x\xE4\xB8");
    EXPECT_EQ(cut[0], 'x');
    EXPECT_EQ(cut[1], 0);
    EXPECT_EQ(Utf8ToWide(cut, 4, nullptr), nullptr);

    // A character that does not fit ends the conversion; nothing past size.
    char small[5];
    std::memset(small, 0x7F, sizeof small);
    WideToUtf8(small, 4, wide);  // 'a' (1) + U+00E9 (2) fit, U+4E2D (3) does not
    EXPECT_EQ(std::string(small, 3), "a\xC3\xA9");
    EXPECT_EQ(small[3], 0x7F);
    uint16_t empty[1] = {0};
    EXPECT_EQ(WideToUtf8(out, sizeof out, empty), nullptr);
}

TEST(Utf8Test, CountChars) {
    const char* t =
        "a\xE4\xB8\xAD"
        "b\xC3\xA9";
    EXPECT_EQ(CountUtf8Chars(t, 0, int(std::strlen(t))), 4);
    EXPECT_EQ(CountUtf8Chars(t, 1, 4), 1);
    EXPECT_EQ(CountUtf8Chars(t, 0, 0), 0);
    EXPECT_EQ(CountUtf8Chars(t, 0, 1000), 4);
}

TEST(Utf8Test, CutHalfCharacter) {
    struct Case {
        std::string in, out;
    } cases[] = {
        {"ab\xE4\xB8\xAD", "ab\xE4\xB8\xAD"},  // complete character stays
        {"ab\xE4\xB8", "ab"},                  // character cut off at the end goes
        {"ab\xB0", "ab"},                      // stray byte at the end goes
        {"abc", "abc"},
        {"", ""},
    };
    for (const auto& c : cases) {
        std::string buf = c.in;
        CutHalfGbkChar(buf.data());
        EXPECT_STREQ(buf.c_str(), c.out.c_str()) << c.in;
    }
}

TEST(Utf8Test, FullWidthSymbols) {
    std::string space =
        "a\xE3\x80\x80"
        "b";  // ideographic space
    EXPECT_TRUE(HasGbkSymbol(space.data(), false));
    EXPECT_EQ(space,
              "a\xE3\x80\x80"
              "b");
    EXPECT_TRUE(HasGbkSymbol(space.data(), true));
    EXPECT_STREQ(space.c_str(), "a---b");

    std::string pua = "\xEE\x80\x80";  // U+E000
    EXPECT_TRUE(HasGbkSymbol(pua.data(), false));
    std::string name =
        "\xE4\xB8\xAD\xE6\x96\x87"
        "ab";
    EXPECT_FALSE(HasGbkSymbol(name.data(), true));
    EXPECT_EQ(name,
              "\xE4\xB8\xAD\xE6\x96\x87"
              "ab");
    std::string cut = "a\xE3\x80";
    EXPECT_FALSE(HasGbkSymbol(cut.data(), false));
    EXPECT_FALSE(HasGbkSymbol(nullptr, false));
}

}  // namespace
