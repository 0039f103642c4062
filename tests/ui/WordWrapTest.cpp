// Word wrapping: breaks at spaces, whole characters, line feeds; CJK text
// between any two characters; a punctuation mark stays with its word.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Utf8.h"
#include "ui/WordWrap.h"

namespace {

// One pixel per character, whole UTF-8 characters; "#1" stands for a 3-pixel icon.
std::vector<std::string> Wrap(const std::string& text, int width, WrapFit fit = WrapFit::Whole) {
    const auto measure = [](std::string_view t, size_t at, int* w) -> size_t {
        if (t[at] == '#' && at + 1 < t.size() && t[at + 1] == '1') {
            *w = 3;
            return 2;
        }
        *w = 1;
        return size_t(Utf8StepOf(uint8_t(t[at])));
    };
    std::vector<std::string> out;
    for (const WrapLine& l : WrapWords(text, width, measure, fit)) {
        std::string s = text.substr(l.start, l.end - l.start);
        if (fit == WrapFit::Whole && l.end > l.start + 1) {
            EXPECT_LE(l.width, std::max(width, 1)) << s;
        }
        out.push_back(s);
    }
    return out;
}

TEST(WordWrapTest, BreaksAtWordsAndWholeCharacters) {
    struct Case {
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"Rooms are free for travellers", 12, {"Rooms are", "free for", "travellers"}},
        {"Rooms are free", 14, {"Rooms are free"}},
        {"abcdefghij", 4, {"abcd", "efgh", "ij"}},  // a word longer than a line
        {"ab cdefghij", 4, {"ab", "cdef", "ghij"}},
        {"h\xC3\xA9llo w\xC3\xB6rld", 5, {"h\xC3\xA9llo", "w\xC3\xB6rld"}},  // two-byte characters stay whole
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 2, {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE8\xAA\x9E"}},
        {"one\ntwo three", 5, {"one", "two", "three"}},
        {"\nx", 5, {"", "x"}},
        {"ab   cd", 3, {"ab", "cd"}},
        {"ab cd ", 5, {"ab cd"}},
        {"a #1 b", 5, {"a #1", "b"}},
        {"", 5, {}},
        {"abc", 0, {"a", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Wrap(c.text, c.width), c.lines);
    }
}

TEST(WordWrapTest, MarksStayWithTheirWordsAndCjkBreaksBetweenCharacters) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        WrapFit fit;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"a question mark follows its word",
         "Banish Bryn from the guild?",
         26,
         WrapFit::Whole,
         {"Banish Bryn from the", "guild?"}},
        {"a mark after a space is no place to break", "Are you sure ?", 12, WrapFit::Whole, {"Are you", "sure ?"}},
        {"a full stop after a space in a word too long", "abcdefgh .", 8, WrapFit::Whole, {"abcdefgh", "."}},
        {"CJK breaks between any two characters",
         "\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96\xE7\x95\x8C",
         3,
         WrapFit::Whole,
         {"\xE4\xBD\xA0\xE5\xA5\xBD\xE4\xB8\x96", "\xE7\x95\x8C"}},
        {"but not before its comma",
         "\xE4\xBD\xA0\xE5\xA5\xBD\xEF\xBC\x8C\xE4\xB8\x96\xE7\x95\x8C",
         2,
         WrapFit::Whole,
         {"\xE4\xBD\xA0", "\xE5\xA5\xBD\xEF\xBC\x8C", "\xE4\xB8\x96\xE7\x95\x8C"}},
        {"nor after an opening bracket",
         "ab\xE3\x80\x8C\xE4\xBD\xA0\xE3\x80\x8D",
         3,
         WrapFit::Whole,
         {"ab", "\xE3\x80\x8C\xE4\xBD\xA0\xE3\x80\x8D"}},
        {"CJK after a Latin word breaks between its characters",
         "ab \xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
         4,
         WrapFit::Whole,
         {"ab \xE6\x97\xA5", "\xE6\x9C\xAC\xE8\xAA\x9E"}},
        {"a glyph that starts inside the width stays", "a#1b", 3, WrapFit::Start, {"a#1", "b"}},
        {"the same glyph whole does not fit", "a#1b", 3, WrapFit::Whole, {"a", "#1", "b"}},
        {"starting inside, a word still breaks at its space", "aaa bbb", 5, WrapFit::Start, {"aaa", "bbb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Wrap(c.text, c.width, c.fit), c.lines);
    }
}

}  // namespace
