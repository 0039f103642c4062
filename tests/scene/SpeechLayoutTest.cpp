// Speech bubble sizes: rows, columns and tall lines for short and long, Latin and
// Chinese texts, emotes, colour escapes, the reserved numbers and the row limit.
#include "scene/SpeechLayout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::string text;
    int lines, width;
    std::vector<int> tall;    // text lines marked tall
    std::string stored = "";  // the text after the layout, when it changes
};

std::vector<int> TallLines(const SpeechLayout& l) {
    std::vector<int> out;
    for (int k = 0; k < SpeechLayout::kTallEntries; ++k)
        if (l.line_tall[k]) out.push_back(k);
    return out;
}

void Check(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        char speech[256] = {};
        ASSERT_LT(c.text.size(), sizeof speech);
        std::memcpy(speech, c.text.data(), c.text.size());
        SpeechLayout layout;
        layout.Layout(speech, sizeof speech);
        EXPECT_EQ(layout.lines, c.lines);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(TallLines(layout), c.tall);
        EXPECT_EQ(std::string(speech), c.stored.empty() ? c.text : c.stored);
        EXPECT_LE(layout.width * SpeechLayout::kColumnWidth, 140);
        EXPECT_LE(layout.lines, SpeechLayout::kMaxRows + 1);  // an emote line may pass the limit by one
    }
}

TEST(SpeechLayoutTest, LatinTexts) {
    Check({
        {"empty", "", 1, 0, {}},
        {"short", "Hello", 1, 5, {}},
        {"twenty letters fill a line", std::string(20, 'a'), 1, 20, {}},
        {"a 21st opens a row", std::string(21, 'a'), 2, 20, {}},
        {"long sentence", "The quick brown fox jumps over the lazy dog", 3, 20, {}},
        {"line feeds", "ab\ncdef\ng", 3, 4, {}},
        {"four line feeds stop the count", "a\nbb\nccc\nd\neeeeeee", 5, 3, {}},
        {"too long for five rows", std::string(200, 'x'), 5, 20, {}},
    });
}

TEST(SpeechLayoutTest, ChineseTexts) {
    // Bytes above 0x80 count two columns and step two bytes, so three-byte
    // characters are measured by their lead and third bytes' steps.
    Check({
        {"two characters", "你好", 1, 6, {}},
        {"four characters", "你好世界", 1, 12, {}},
        {"mixed", "Hi 你好", 1, 9, {}},
        {"long", "我们今天晚上一起去看电影吧", 2, 20, {}},
        {"very long", "我们今天晚上一起去看电影吧我们今天晚上一起去看电影吧我们今天晚上一起去看电影吧", 5, 20, {}},
        {"a two-byte pair after 19 columns wraps", std::string(19, 'a') + "\xC4\xE3", 2, 19, {}},
        {"an earlier line of 20 keeps the width",
         std::string(20, 'a') + "\n" + std::string(19, 'b') + "\xC4\xE3",
         3,
         20,
         {}},
    });
}

TEST(SpeechLayoutTest, EmotesEscapesAndReservedNumbers) {
    Check({
        {"emote inside a line", "ab#12cd", 2, 14, {0}},
        {"two emotes on one line raise it once", "#1#2", 2, 20, {0}},
        {"emote that does not fit opens a tall line", std::string(11, 'a') + "#5", 3, 11, {1}},
        {"emote on the last row ends the layout", "aaaa\nb\nc\n#1zzzz", 5, 10, {3}},
        {"#88 stays text", "#88hello", 1, 8, {}, "088hello"},
        {"#89 and #90..#99 too", "#89#90#99", 1, 9, {}, "089090099"},
        {"#87 is an emote", "#87", 2, 10, {0}},
        {"a lone # is text", "#a#", 1, 3, {}},
        {"colour escape", "\x1b[1;31mword", 1, 4, {}},
        {"reset escape", "\x1b[2;37;0mword", 1, 4, {}},
        {"short escape", "\x1b[31mword", 1, 4, {}},
        {"letter escape", "\x1bYword\x1bN", 1, 4, {}},
        {"escape as the last byte", "word\x1b", 1, 4, {}},
        {"vip prefix", "^vip*Vhi", 1, 3, {}},
        {"caret without prefix", "^vip", 1, 4, {}},
    });
}

TEST(SpeechLayoutTest, AnUnterminatedBufferIsReadWithinItsCapacity) {
    char speech[8];
    std::memset(speech, 'z', sizeof speech);
    SpeechLayout layout;
    layout.Layout(speech, sizeof speech);
    EXPECT_EQ(layout.width, 8);
    layout.Layout(nullptr, 0);
    EXPECT_EQ(layout.lines, 1);
    EXPECT_EQ(layout.width, 0);
}

TEST(SpeechLayoutTest, ALayoutStartsAfresh) {
    char first[256] = "#1\n#2\n#3";
    char second[256] = "hi";
    SpeechLayout layout;
    layout.Layout(first, sizeof first);
    EXPECT_FALSE(TallLines(layout).empty());
    layout.Layout(second, sizeof second);
    EXPECT_EQ(layout.lines, 1);
    EXPECT_EQ(layout.width, 2);
    EXPECT_TRUE(TallLines(layout).empty());
}

}  // namespace
