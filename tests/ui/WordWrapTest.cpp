// Word wrapping: breaks at spaces, whole characters, line feeds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/Utf8.h"
#include "ui/WordWrap.h"

namespace {

// One pixel per character, whole UTF-8 characters; "#1" stands for a 3-pixel icon.
std::vector<std::string> Wrap(const std::string& text, int width) {
    const auto measure = [](std::string_view t, size_t at, int* w) -> size_t {
        if (t[at] == '#' && at + 1 < t.size() && t[at + 1] == '1') {
            *w = 3;
            return 2;
        }
        *w = 1;
        return size_t(Utf8StepOf(uint8_t(t[at])));
    };
    std::vector<std::string> out;
    for (const WrapLine& l : WrapWords(text, width, measure)) {
        std::string s = text.substr(l.start, l.end - l.start);
        EXPECT_LE(l.width, std::max(width, 1)) << s;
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

}  // namespace
