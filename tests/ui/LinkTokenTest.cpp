// Link tokens: parsing, finding the token around a position and drawing the
// underlined name.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/LinkToken.h"

namespace {

std::string ItemLink(int colour, const char* item, int owner, int id) {
    char buf[128];
    std::snprintf(buf, sizeof buf, "\t*%d,[%s]=%d,%d,%d\t/", colour, item, owner, id, 0);
    return buf;
}

LinkToken Preset() {
    LinkToken t;
    t.number1 = t.number2 = t.number3 = 77;  // what the caller put there
    return t;
}

}  // namespace

TEST(LinkTokenTest, StartTests) {
    EXPECT_TRUE(IsLinkStart("\t+"));
    EXPECT_TRUE(IsLinkStart("\t*x"));
    EXPECT_TRUE(IsLinkStart("\t#"));
    EXPECT_FALSE(IsLinkStart("\t-"));
    EXPECT_FALSE(IsLinkStart("\t"));
    EXPECT_FALSE(IsLinkStart("+\t"));
    EXPECT_FALSE(IsLinkStart(nullptr));
    EXPECT_TRUE(IsPlayerLink("\t+"));
    EXPECT_FALSE(IsPlayerLink("\t*"));
    EXPECT_TRUE(IsItemLink("\t*"));
    EXPECT_TRUE(IsQuestLink("\t#"));
    EXPECT_STREQ(kLinkMarkup, "\t=+-*/#$");
}

TEST(LinkTokenTest, CompletePlayerLink) {
    const std::string text = "\t+16777215,Bob=42\t- says hi";
    LinkToken t = Preset();
    ASSERT_TRUE(ParseLinkToken(text.c_str(), &t));
    EXPECT_EQ(t.complete, 1);
    EXPECT_EQ(t.kind, 1);
    EXPECT_STREQ(t.name, "Bob");
    EXPECT_EQ(t.name_chars, 3);
    EXPECT_EQ(t.name_start, 11);
    EXPECT_EQ(t.number1, 42);
    EXPECT_EQ(t.number2, 77);  // no second comma: left as set
    EXPECT_EQ(t.number3, 77);
    EXPECT_EQ(t.length, int(std::strlen("\t+16777215,Bob=42\t-")));
}

TEST(LinkTokenTest, ItemAndQuestLinks) {
    const std::string item = ItemLink(255, "Sword", 1234, 5678);
    LinkToken t = Preset();
    ASSERT_TRUE(ParseLinkToken(item.c_str(), &t));
    EXPECT_EQ(t.complete, 1);
    EXPECT_EQ(t.kind, 2);
    EXPECT_STREQ(t.name, "[Sword]");
    EXPECT_EQ(t.name_chars, 7);
    EXPECT_EQ(t.number1, 1234);
    EXPECT_EQ(t.number2, 5678);
    EXPECT_EQ(t.number3, 0);
    EXPECT_EQ(t.length, int(item.size()));

    const std::string quest = "\t#65280,任务名=3,4,5\t$\nrest";
    t = Preset();
    ASSERT_TRUE(ParseLinkToken(quest.c_str(), &t));
    EXPECT_EQ(t.kind, 2);
    EXPECT_STREQ(t.name, "任务名");
    EXPECT_EQ(t.name_chars, 3);
    EXPECT_EQ(t.number1, 3);
    EXPECT_EQ(t.number3, 5);
    EXPECT_EQ(t.length, int(quest.find('\n')));

    // Any close character ends any token.
    t = Preset();
    ASSERT_TRUE(ParseLinkToken("\t*1,x=2\t$", &t));
    EXPECT_EQ(t.complete, 1);
}

TEST(LinkTokenTest, IncompleteTokensAreReportedNotRejected) {
    const char* cases[] = {
        "\t+255,Bob=42",    // no close pair
        "\t+255,Bob\t-=4",  // close pair before the '='
        "\t+255Bob=4\t-",   // no comma
        "\t+=5,abc\t-",     // '=' before the name's comma
        "\t+255,Bob=4\t",   // TAB at the end, no close character
    };
    for (const char* text : cases) {
        LinkToken t = Preset();
        ASSERT_TRUE(ParseLinkToken(text, &t)) << text;
        EXPECT_EQ(t.complete, 0) << text;
        EXPECT_EQ(t.kind, 0);
        EXPECT_EQ(t.length, -1);
        EXPECT_EQ(t.name_start, -1);
        EXPECT_EQ(t.name_chars, -1);
        EXPECT_EQ(t.number1, -1);
        EXPECT_EQ(t.number2, -1);
        EXPECT_EQ(t.number3, -1);
    }
    LinkToken t;
    EXPECT_FALSE(ParseLinkToken("plain", &t));
    EXPECT_FALSE(ParseLinkToken(nullptr, &t));
}

TEST(LinkTokenTest, LongNamesAreCutToWholeCharacters) {
    std::string latin(40, 'n');
    LinkToken t;
    ASSERT_TRUE(ParseLinkToken(("\t+1," + latin + "=9\t-").c_str(), &t));
    EXPECT_EQ(std::strlen(t.name), 29u);
    EXPECT_EQ(t.name_chars, 40);

    std::string wide;
    for (int i = 0; i < 12; ++i) wide += "中";
    ASSERT_TRUE(ParseLinkToken(("\t+1," + wide + "=9\t-").c_str(), &t));
    EXPECT_EQ(std::strlen(t.name), 27u);  // 9 whole characters, none cut
    EXPECT_EQ(t.name_chars, 12);
}

TEST(LinkTokenTest, NameWithEqualsReadsTheNumberAfterTheFirst) {
    LinkToken t = Preset();
    ASSERT_TRUE(ParseLinkToken("\t+255,a=5=7\t-", &t));
    EXPECT_EQ(t.complete, 1);
    EXPECT_STREQ(t.name, "a");
    EXPECT_EQ(t.number1, 5);
}

TEST(LinkTokenTest, FindLinkAroundCoversTheWholeToken) {
    const std::string token = "\t+255,Bob=42\t-";
    const std::string text = "hi " + token + " and \t*1,[x]=1,2,0\t/.";
    const int start = 3, end = 3 + int(token.size());
    // Every byte of the token, from its TAB to its close character.
    for (int pos = start; pos < end; ++pos) {
        int s = -1, e = -1;
        LinkToken t;
        ASSERT_TRUE(FindLinkAround(text.c_str(), pos, &s, &e, &t)) << pos;
        EXPECT_EQ(s, start) << pos;
        EXPECT_EQ(e, end) << pos;
        EXPECT_EQ(t.number1, 42);
    }
    int s = -1, e = -1;
    EXPECT_FALSE(FindLinkAround(text.c_str(), 0, &s, &e, nullptr));
    EXPECT_FALSE(FindLinkAround(text.c_str(), end, &s, &e, nullptr));  // just after the token
    EXPECT_FALSE(FindLinkAround(text.c_str(), end + 2, &s, &e, nullptr));
    EXPECT_FALSE(FindLinkAround(text.c_str(), int(text.size()), &s, &e, nullptr));
    EXPECT_FALSE(FindLinkAround(text.c_str(), -1, &s, &e, nullptr));

    const int second = int(text.find("\t*"));
    ASSERT_TRUE(FindLinkAround(text.c_str(), second + 5, &s, &e, nullptr));
    EXPECT_EQ(s, second);
    EXPECT_EQ(e, int(text.size()) - 1);

    EXPECT_FALSE(FindLinkAround("ab\t+1,x=2", 5, &s, &e, nullptr));  // never closed
}

namespace {

class LinkDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
            !std::filesystem::exists(FontFacePath(FallbackFontFace())))
            GTEST_SKIP() << "font packages not installed";
        HFONT desc = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
        font = std::make_unique<WFont>();
        ASSERT_TRUE(font->Create(desc, 0, 1024));
        DeleteObject(desc);
    }

    // The expected picture: per character its glyph, two underline glyphs and,
    // with the shadow, the black underline and glyph, in that order.
    std::unique_ptr<WCanvas> Expected(const char* name, int x, int y, uint32_t colour, uint16_t line, bool shadow,
                                      int* endX) {
        auto c = std::make_unique<WCanvas>(kW, kH);
        WChar under(*font, '_', line);
        const int w = under.GetWidth();
        int i = 0;
        while (name[i]) {
            uint32_t code = 0;
            const unsigned char b = static_cast<unsigned char>(name[i]);
            if (b < 0x80)
                code = b, i += 1;
            else
                code = ((b & 0x0F) << 12) | ((name[i + 1] & 0x3F) << 6) | (name[i + 2] & 0x3F), i += 3;
            WChar g(*font, code, RgbToPixel(colour));
            Put(*c, g, x, y);
            Put(*c, under, x, y + 2);
            Put(*c, under, x + w, y + 2);
            if (shadow) {
                WChar dark(*font, '_', 0);
                Put(*c, dark, x + 1, y + 3);
                Put(*c, dark, x + 1 + w, y + 3);
                WChar darkGlyph(*font, code, 0);
                Put(*c, darkGlyph, x + 1, y + 1);
            }
            x += g.GetWidth();
        }
        *endX = x;
        return c;
    }
    static void Put(WCanvas& c, const WChar& g, int x, int y) {
        c.SetPos(x, y);
        c.Draw(g, 1);
    }
    static bool Same(const WCanvas& a, const WCanvas& b) {
        return std::memcmp(a.Pixels(), b.Pixels(), size_t(kW) * kH * 2) == 0 &&
               std::memcmp(a.Remaining(), b.Remaining(), size_t(kW) * kH) == 0;
    }

    static constexpr int kW = 200, kH = 40;
    std::unique_ptr<WFont> font;
};

}  // namespace

TEST_F(LinkDrawTest, PlayerAndItemLinksUnderlineWhiteQuestRed) {
    const struct {
        std::string text;
        const char* name;
        uint16_t line;
    } cases[] = {
        {"\t+65280,Bob=42\t- tail", "Bob", 0xFFFF},
        {ItemLink(16711680, "Sword", 1, 2) + "tail", "[Sword]", 0xFFFF},
        {"\t#255,任务=1,2,3\t$\n", "任务", 0xF800},
    };
    const uint32_t colours[] = {65280, 16711680, 255};
    for (int k = 0; k < 3; ++k) {
        const auto& c = cases[k];
        for (bool shadow : {false, true}) {
            WCanvas canvas(kW, kH);
            int x = 7, length = 0, endX = 0;
            DrawLinkToken(c.text.c_str(), font.get(), &canvas, &x, 9, &length, shadow);
            auto want = Expected(c.name, 7, 9, colours[k], c.line, shadow, &endX);
            EXPECT_TRUE(Same(canvas, *want)) << c.name << " shadow " << shadow;
            EXPECT_EQ(x, endX);
            const size_t close = c.text.find('\t', 1);
            EXPECT_EQ(length, int(close) + 2);
        }
    }
}

TEST_F(LinkDrawTest, PlayerNameRunsToTheLastEquals) {
    WCanvas canvas(kW, kH);
    int x = 0, length = 0, endX = 0;
    DrawLinkToken("\t+16777215,a=b=7\t-", font.get(), &canvas, &x, 0, &length, false);
    EXPECT_TRUE(Same(canvas, *Expected("a=b", 0, 0, 0xFFFFFF, 0xFFFF, false, &endX)));
    EXPECT_EQ(x, endX);
}

TEST_F(LinkDrawTest, IncompleteTokenTakesTheRestAndNonLinkNothing) {
    WCanvas canvas(kW, kH);
    int x = 0, length = 0, endX = 0;
    const char* text = "\t*255,[Cap]=1";
    DrawLinkToken(text, font.get(), &canvas, &x, 0, &length, false);
    EXPECT_EQ(length, int(std::strlen(text)));
    EXPECT_TRUE(Same(canvas, *Expected("[Cap]", 0, 0, 255, 0xFFFF, false, &endX)));

    WCanvas blank(kW, kH);
    x = 5;
    DrawLinkToken("Bob", font.get(), &blank, &x, 0, &length, false);
    EXPECT_EQ(length, -1);
    EXPECT_EQ(x, 5);
    WCanvas empty(kW, kH);
    EXPECT_TRUE(Same(blank, empty));

    // A colour that is no number is black; the redraw flag is restored.
    WCanvas black(kW, kH);
    black.change = 2;
    x = 0;
    DrawLinkToken("\t+abc,Zed=1\t-", font.get(), &black, &x, 0, &length, false);
    EXPECT_EQ(black.change, 2);
    EXPECT_TRUE(Same(black, *Expected("Zed", 0, 0, 0, 0xFFFF, false, &endX)));
}
