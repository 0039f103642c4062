#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "net/BanFilter.h"
#include "support/CoreFixture.h"

namespace {

std::string Inverted(const std::string& s) {
    std::string out = s;
    for (char& c : out) c = char(~uint8_t(c));
    return out;
}

std::string Masked(BanFilter& f, std::string text) {
    f.Match(text.data());
    return text;
}

class BanFilterFiles : public CoreFixture {};

TEST_F(BanFilterFiles, ShortListCountsAsMissingLongOneLoads) {
    BanFilter f(500);
    EXPECT_FALSE(f.Load("menu/share/newmap.txt"));  // missing
    std::string list = "foo\r\n";
    WriteFile("menu/share/newmap.txt", Inverted(list + std::string(990, '\n')));
    EXPECT_FALSE(f.Load("menu/share/newmap.txt"));  // 995 bytes
    WriteFile("menu/share/newmap.txt", Inverted(list + std::string(995, '\n')));
    ASSERT_TRUE(f.Load("menu/share/newmap.txt"));
    EXPECT_EQ(Masked(f, "say foo\r\n"), "say ***\r\n");
}

TEST(BanFilter, WordsAreCutToTwentyNineBytesOnWholeCharacters) {
    BanFilter f(0);
    EXPECT_EQ(f.bucket_count, 10);
    // 28 ASCII bytes then a three-byte character: the character does not fit.
    std::string word = std::string(28, 'w') + "\xE4\xBD\xA0" + "tail";
    std::string list = Inverted(word + "\r\n\r\n");
    f.LoadBytes(reinterpret_cast<const uint8_t*>(list.data()), list.size());
    size_t words = 0;
    for (auto& b : f.buckets)
        for (auto& w : b) {
            EXPECT_EQ(w, std::string(28, 'w'));
            ++words;
        }
    EXPECT_EQ(words, 1u);
}

// Each listed word costs a string and a comparison at every byte of every line
// sent: a list of many short lines keeps only the first kMaxWords.
TEST(BanFilter, AListKeepsAtMostTheCapOfWords) {
    const size_t cap = BanFilter::kMaxWords;
    auto Word = [](size_t i) { return "w" + std::to_string(1000000 + i); };
    struct Case {
        const char* name;
        size_t listed;
        size_t kept;
    };
    const Case cases[] = {{"below the cap", 100, 100}, {"at the cap", cap, cap}, {"past the cap", cap + 50, cap}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string plain;
        for (size_t i = 0; i < c.listed; ++i) plain += Word(i) + "\n";
        const std::string list = Inverted(plain);
        BanFilter f(500);
        f.LoadBytes(reinterpret_cast<const uint8_t*>(list.data()), list.size());
        size_t words = 0;
        for (const auto& b : f.buckets) words += b.size();
        EXPECT_EQ(words, c.kept);
        EXPECT_EQ(Masked(f, "say " + Word(0)), "say ********");
        EXPECT_EQ(Masked(f, "say " + Word(c.listed - 1)),
                  c.listed > cap ? "say " + Word(c.listed - 1) : "say ********");
    }
}

TEST(BanFilter, MatchWalksWholeCharactersAndSkipsTheLastThreeBytes) {
    BanFilter f(500);
    std::string list = Inverted(
        "\xE5\xA5\xBD\n\xA5\xBD"
        "ab\nzz\n");
    f.LoadBytes(reinterpret_cast<const uint8_t*>(list.data()), list.size());
    struct Case {
        std::string in, out;
        int result;
    } cases[] = {
        {"say \xE5\xA5\xBDx\r\n", "say ***x\r\n", 0},
        // The continuation bytes of a character are never a match start.
        {"say \xE5\xA5\xBD"
         "ab\r\n",
         "say ***ab\r\n", 0},
        {"say \xE6\xA5\xBD"
         "ab\r\n",
         "say \xE6\xA5\xBD"
         "ab\r\n",
         1},
        {"aazz", "aazz", 1},  // starts in the last three bytes
        {"zz\r\n", "**\r\n", 0},
        {"zzz\r\n", "**z\r\n", 0},
        {"", "", 1},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        EXPECT_EQ(f.Match(text.data()), c.result);
        EXPECT_EQ(text, c.out);
    }
}

TEST(BanStrFilter, MasksEveryOccurrenceOfEveryWord) {
    BanStrFilter f(nullptr);
    std::string list = Inverted("**bad***worse*aab*");
    f.SetList(reinterpret_cast<const uint8_t*>(list.data()), list.size());
    struct Case {
        std::string in, out;
    } cases[] = {
        {"bad bad bad", "*** *** ***"},
        {"so bad", "so ***"},  // ends the text
        {"worse", "*****"},
        {"badworse", "********"},
        {"xaab", "x***"},
        // A failed partial match restarts at the failing byte: the occurrence that
        // starts inside it is not found.
        {"aaab", "aaab"},
        {"", ""},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.in);
        std::string text = c.in;
        f.Mask(text.data());
        EXPECT_EQ(text, c.out);
    }
}

TEST_F(BanFilterFiles, BanStrFilterReadsItsListFromThePacks) {
    WriteFile("menu/chatwnd/banstr.dat", Inverted("evil*"));
    BanStrFilter f("menu/chatwnd/banstr.dat");
    EXPECT_EQ(f.words_len, 5);
    std::string text = "an evil name";
    f.Mask(text.data());
    EXPECT_EQ(text, "an **** name");
    BanStrFilter missing("menu/chatwnd/none.dat");
    EXPECT_EQ(missing.words_len, 0);
    std::string keep = "anything";
    missing.Mask(keep.data());
    EXPECT_EQ(keep, "anything");
}

}  // namespace
