#include "core/ReplaceText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

TEST(ReplaceTextTest, Cases) {
    struct Case {
        const char* source;
        const char* find;
        const char* replacement;
        size_t size;
        const char* want;
    } cases[] = {
        {"aa", "a", "b", 64, "bb"},
        {"say hi hi", "hi", "hello", 64, "say hello hello"},
        {"abc", "", "x", 64, "abc"},   // empty find: unchanged
        {"ab", "abc", "x", 64, "ab"},  // find longer than the source
        {"", "a", "b", 64, ""},
        {"abcabc", "b", "", 64, "acac"},
        {"aaaa", "a", "bb", 6, "bbbba"},      // the scan stops, the rest is copied, cut at size - 1
        {"xxxxxxxxxx", "q", "r", 5, "xxxx"},  // no match, still bounded
        {"日本日本", "本", "x", 64, "日x日x"},
        {"ab日", "a", "a", 5, "ab"},  // a character is never cut in two
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        char dst[64];
        std::memset(dst, 'Z', sizeof dst);
        ReplaceText(c.source, c.find, c.replacement, dst, c.size);
        EXPECT_STREQ(dst, c.want);
        EXPECT_LT(std::strlen(dst), c.size);
    }
}

TEST(ReplaceTextTest, NothingHappensForMissingArgumentsOrTinySize) {
    char dst[8] = "keep";
    ReplaceText(nullptr, "a", "b", dst, sizeof dst);
    ReplaceText("a", nullptr, "b", dst, sizeof dst);
    ReplaceText("a", "a", "long one", dst, 3);  // size below the replacement's length
    ReplaceText("a", "a", "b", dst, 0);
    EXPECT_STREQ(dst, "keep");
    ReplaceText("a", "a", "b", nullptr, 8);
}

}  // namespace
