// The glyph-by-glyph renderers on small canvases: each text is drawn and
// compared with a canvas on which the expected glyphs were placed one by one.
// Glyph widths are pinned by writing the glyph records, so that the wrap
// positions are exact.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/TestFonts.h"
#include "ui/TextDraw.h"

namespace {

using test_fonts::MakeFont;

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0xFF0000;

struct Glyph {
    uint32_t code;
    int x, y;
    uint32_t colour;
};

class TextDrawTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
            !std::filesystem::exists(FontFacePath(FallbackFontFace())))
            GTEST_SKIP() << "font packages not installed";
        font = MakeFont(13, 0, 400, "Tahoma");
        // Pinned widths: 'a' 12, ' ' 6, '?' 12.
        font->GetChar('a')->advance = 12;
        font->GetChar(' ')->advance = 6;
        font->GetChar('?')->advance = 12;
    }

    // Places the glyphs one by one on a fresh canvas.
    std::unique_ptr<WCanvas> Expected(const std::vector<Glyph>& glyphs, WFont* f = nullptr) {
        auto c = std::make_unique<WCanvas>(kW, kH);
        for (const Glyph& g : glyphs) {
            WChar ch(f ? *f : *font, g.code, RgbToPixel(g.colour));
            c->SetPos(g.x, g.y);
            c->Draw(ch, 1);
        }
        return c;
    }

    static void ExpectSame(const WCanvas& got, const WCanvas& want) {
        int diffs = 0, first = -1;
        for (int i = 0; i < kW * kH; ++i)
            if (got.Pixels()[i] != want.Pixels()[i] || got.Remaining()[i] != want.Remaining()[i]) {
                if (first < 0) first = i;
                ++diffs;
            }
        EXPECT_EQ(diffs, 0) << "first difference at (" << first % kW << ", " << first / kW << ")";
    }

    static std::vector<Glyph> Row(uint32_t code, int n, int x0, int y, int step, uint32_t colour = kWhite) {
        std::vector<Glyph> v;
        for (int i = 0; i < n; ++i) v.push_back({code, x0 + i * step, y, colour});
        return v;
    }

    static constexpr int kW = 320, kH = 80;
    std::unique_ptr<WFont> font;
    WCanvas canvas{kW, kH};
};

}  // namespace

TEST_F(TextDrawTest, DrawTextWithoutWrapWidthStaysOnOneLine) {
    DrawText(&canvas, font.get(), 0, 0, std::string(20, 'a').c_str(), kWhite, 0);
    ExpectSame(canvas, *Expected(Row('a', 20, 0, 0, 12)));
}

TEST_F(TextDrawTest, DrawTextWrapsAfterTheGlyphThatReachesTheMargin) {
    // x0 = 10, wrap 100: the seventh glyph ends at 94 and 94 + 16 >= 110.
    DrawText(&canvas, font.get(), 10, 5, std::string(9, 'a').c_str(), kWhite, 100);
    auto want = Row('a', 7, 10, 5, 12);
    want.push_back({'a', 10, 21, kWhite});
    want.push_back({'a', 22, 21, kWhite});
    ExpectSame(canvas, *Expected(want));
}

TEST_F(TextDrawTest, DrawTextLineFeedAndWideCharacters) {
    const int zhong = font->GetChar(0x4E2D)->advance;
    DrawText(&canvas, font.get(), 4, 2, "中a\na", kWhite, 0);
    ExpectSame(canvas, *Expected({{0x4E2D, 4, 2, kWhite}, {'a', 4 + zhong, 2, kWhite}, {'a', 4, 18, kWhite}}));
}

TEST_F(TextDrawTest, EscapesChangeTheColourOfWhatFollows) {
    DrawText(&canvas, font.get(), 0, 0,
             "a\x1b[1;32ma\x1b[1;39ma\x1bNa\x1bRa\x1b[2;37;0ma\x1b[31ma\x1b"
             "ea",
             kWhite, 0);
    ExpectSame(canvas, *Expected({{'a', 0, 0, kWhite},
                                  {'a', 12, 0, kGreen},
                                  {'a', 24, 0, kGreen},  // N = 9: consumed, no change
                                  {'a', 36, 0, kWhite},
                                  {'a', 48, 0, kRed},
                                  {'a', 60, 0, kWhite},
                                  {'a', 72, 0, 0x7F0000},
                                  {'a', 84, 0, 0x7F0000}}));  // 'e' is an outline letter only
}

TEST_F(TextDrawTest, UnfinishedEscapeDrawsItsBytesAsText) {
    const int bracket = font->GetChar('[')->advance;
    DrawText(&canvas, font.get(), 0, 0, "a\x1b[3", kWhite, 0);
    ExpectSame(canvas, *Expected({{'a', 0, 0, kWhite}, {'[', 12, 0, kWhite}, {'3', 12 + bracket, 0, kWhite}}));
}

TEST_F(TextDrawTest, DrawWrappedTextGapZeroIsTenForStepAndMargin) {
    // wrap 60: after the fifth glyph x = 60 and 60 + 10 >= 60.
    DrawWrappedText(&canvas, font.get(), font.get(), 0, 0, std::string(7, 'a').c_str(), kWhite, 60, 0);
    auto want = Row('a', 5, 0, 0, 12);
    want.push_back({'a', 0, 10, kWhite});
    want.push_back({'a', 12, 10, kWhite});
    ExpectSame(canvas, *Expected(want));
}

TEST_F(TextDrawTest, DrawWrappedTextMovesAWordThatWouldNotFit) {
    // After "aa " x = 30; the next word measures 36 (stopped at the margin),
    // 36 + 10 - 12 = 34 < 60 and 30 + 34 >= 60: the word starts a new line.
    DrawWrappedText(&canvas, font.get(), font.get(), 0, 0, "aa aaaa", kWhite, 60, 10);
    auto want = Row('a', 2, 0, 0, 12);
    want.push_back({' ', 24, 0, kWhite});
    for (const Glyph& g : Row('a', 4, 0, 10, 12)) want.push_back(g);
    ExpectSame(canvas, *Expected(want));
}

TEST_F(TextDrawTest, DrawWrappedTextBreaksALongWordWhereTheGlyphTestFires) {
    // gap 20: after the leading space the word measures 60 + 20 - 12 = 68,
    // not shorter than the wrap width, so it is not moved; it breaks where
    // x + 20 reaches 60.
    DrawWrappedText(&canvas, font.get(), font.get(), 0, 0, (" " + std::string(8, 'a')).c_str(), kWhite, 60, 20);
    std::vector<Glyph> want = {{' ', 0, 0, kWhite}};
    for (const Glyph& g : Row('a', 3, 6, 0, 12)) want.push_back(g);
    for (const Glyph& g : Row('a', 4, 0, 20, 12)) want.push_back(g);
    want.push_back({'a', 0, 40, kWhite});
    ExpectSame(canvas, *Expected(want));
}

TEST_F(TextDrawTest, DrawWrappedTextStartsNoLineWithTheBlankItBrokeBefore) {
    // wrap 60: the glyph test fires after the fifth 'a' (60 + 10 >= 60); the
    // blanks after it are left out and "aa" starts the next line at x 0, as
    // does the line a moved word starts.
    DrawWrappedText(&canvas, font.get(), font.get(), 0, 0, "aaaaa  aa", kWhite, 60, 0);
    auto want = Row('a', 5, 0, 0, 12);
    for (const Glyph& g : Row('a', 2, 0, 10, 12)) want.push_back(g);
    ExpectSame(canvas, *Expected(want));
}

TEST_F(TextDrawTest, WrappingDrawersBreakBetweenWordsAndKeepAMarkWithItsWord) {
    struct Case {
        const char* what;
        void (*draw)(WCanvas&, WFont&);
        std::vector<Glyph> glyphs;
    };
    const auto join = [](std::vector<Glyph> a, const std::vector<Glyph>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const Case cases[] = {
        // Margin 16, wrap 100: the second word's fourth letter would start at 90.
        {"DrawText moves the word that would cross",
         [](WCanvas& c, WFont& f) { DrawText(&c, &f, 0, 0, "aaaa aaaa", kWhite, 100); },
         join(Row('a', 4, 0, 0, 12), Row('a', 4, 0, 16, 12))},
        // Margin 10, wrap 60: the question mark would start at 54.
        {"DrawWrappedText keeps the question mark with its word",
         [](WCanvas& c, WFont& f) { DrawWrappedText(&c, &f, &f, 0, 0, "aa aa?", kWhite, 60, 10); },
         join(Row('a', 2, 0, 0, 12), join(Row('a', 2, 0, 10, 12), Row('?', 1, 24, 10, 12)))},
        {"DrawClippedText on lines moves the word that would cross",
         [](WCanvas& c, WFont& f) { DrawClippedText(&c, &f, 0, 0, "aa aa", kWhite, 50, true); },
         join(Row('a', 2, 0, 0, 12), Row('a', 2, 0, 10, 12))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WCanvas drawn(kW, kH);
        c.draw(drawn, *font);
        ExpectSame(drawn, *Expected(c.glyphs));
    }
}

TEST_F(TextDrawTest, DrawWrappedTextWithoutWidthBreaksOnlyAtLineFeeds) {
    DrawWrappedText(&canvas, font.get(), font.get(), 0, 0, "aaaaaaaaaa\naa", kWhite, 0, 0);
    auto want = Row('a', 10, 0, 0, 12);
    want.push_back({'a', 0, 10, kWhite});
    want.push_back({'a', 12, 10, kWhite});
    ExpectSame(canvas, *Expected(want));
}

TEST_F(TextDrawTest, DrawClippedTextStopsOrBreaksAtTheWidth) {
    // width 40: the third glyph ends at 36 and 36 + 10 >= 40.
    DrawClippedText(&canvas, font.get(), 0, 0, "aa\naaaaa", kWhite, 40, false);
    ExpectSame(canvas, *Expected(Row('a', 3, 0, 0, 12)));

    WCanvas multi(kW, kH);
    DrawClippedText(&multi, font.get(), 0, 0, "aa\naaaaa", kWhite, 40, true);
    auto want = Row('a', 2, 0, 0, 12);
    for (const Glyph& g : Row('a', 3, 0, 10, 12)) want.push_back(g);
    for (const Glyph& g : Row('a', 2, 0, 20, 12)) want.push_back(g);
    ExpectSame(multi, *Expected(want));
}

TEST_F(TextDrawTest, DrawPlainTextDrawsEveryByteOnOneLineUpTo99) {
    const int r = font->GetChar('R')->advance;
    DrawPlainText(&canvas, font.get(), 0, 0, "a\na\x1bRa", kWhite);
    // The line feed and the ESC are glyphs of their own (with no ink and no width).
    ExpectSame(canvas, *Expected({{'a', 0, 0, kWhite},
                                  {'\n', 12, 0, kWhite},
                                  {'a', 12, 0, kWhite},
                                  {27, 24, 0, kWhite},
                                  {'R', 24, 0, kWhite},
                                  {'a', 24 + r, 0, kWhite}}));

    font->GetChar('a')->advance = 3;
    WCanvas longer(kW, kH);
    DrawPlainText(&longer, font.get(), 0, 0, std::string(150, 'a').c_str(), kWhite);
    ExpectSame(longer, *Expected(Row('a', 99, 0, 0, 3)));
}

TEST_F(TextDrawTest, RenderersAdvanceTheGlyphStamp) {
    font->cache_clock = 41;
    font->cache_stamp = 0;
    DrawText(&canvas, font.get(), 0, 0, "a", kWhite, 0);
    EXPECT_EQ(font->cache_stamp, 42u);
    DrawClippedText(&canvas, font.get(), 0, 0, "a", kWhite, 0, false);
    EXPECT_EQ(font->cache_stamp, 43u);
}

TEST_F(TextDrawTest, NullArgumentsDrawNothing) {
    DrawText(&canvas, nullptr, 0, 0, "a", kWhite, 0);
    DrawText(nullptr, font.get(), 0, 0, "a", kWhite, 0);
    DrawWrappedText(&canvas, font.get(), nullptr, 0, 0, nullptr, kWhite, 10, 0);
    DrawClippedText(&canvas, nullptr, 0, 0, "a", kWhite, 10, true);
    DrawPlainText(&canvas, font.get(), 0, 0, nullptr, kWhite);
    int w = -1;
    DrawFadedGlyph(&canvas, font.get(), nullptr, 'a', 0xFFFF, 256, &w);
    EXPECT_EQ(w, 0);
    ExpectSame(canvas, *Expected({}));
}

TEST_F(TextDrawTest, FadedGlyphScalesCoverage) {
    auto work = MakeFont(13, 0, 400, "Tahoma");
    const uint32_t code = 0x4E2D;
    const WGlyph* src = font->GetChar(code);
    ASSERT_NE(src, nullptr);

    // Full alpha: the same picture as the glyph itself.
    int w = 0;
    canvas.SetPos(5, 5);
    DrawFadedGlyph(&canvas, font.get(), work.get(), code, 0xFFFF, 256, &w);
    EXPECT_EQ(w, src->advance);
    ExpectSame(canvas, *Expected({{code, 5, 5, kWhite}}));

    // Half: every covered pixel holds coverage * 128 / 256.
    DrawFadedGlyph(&canvas, font.get(), work.get(), code, 0xFFFF, 128, &w);
    const WGlyph* faded = work->GetChar(code);
    int covered = 0;
    for (int i = 0; i < src->w * src->h; ++i)
        if (src->coverage[i]) {
            ++covered;
            EXPECT_EQ(faded->coverage[i], src->coverage[i] * 128 / 256);
        }
    EXPECT_GT(covered, 10);

    // Zero: nothing shows.
    WCanvas blank(kW, kH);
    blank.SetPos(5, 5);
    DrawFadedGlyph(&blank, font.get(), work.get(), code, 0xFFFF, 0, &w);
    ExpectSame(blank, *Expected({}));
}
