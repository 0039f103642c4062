// The text renderer's walkers: ranges, fitting into a width, right-aligned and
// centred placement, whole UTF-8 characters, the shared text colour; and the
// plain and glyph-by-glyph drawing on a canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "TextRendererTestSupport.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "ui/TextRenderer.h"

using text_test::Codes;
using text_test::Pin;

namespace {

using RecordingRenderer = text_test::Recorder<TextRenderer>;

class TextRendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = text_test::MakeFont();
        Pin(*font, "abcdefghij", 10);
        Pin(*font, "中文", 20);
        Pin(*font, "xyz", 5);
    }
    std::unique_ptr<WFont> font;
    WCanvas canvas{200, 40};
    RecordingRenderer r;
};

}  // namespace

TEST_F(TextRendererTest, RangeDrawsWholeCharactersWhoseFirstByteIsInside) {
    const char* text = "a中b文";  // a @0, 中 @1..3, b @4, 文 @5..7
    const struct {
        int first, last;
        const char* want;
        std::vector<int> xs;
    } cases[] = {
        {0, 99, "a中b文", {50, 60, 80, 90}},
        {1, 1, "中", {50}},  // the lead byte alone takes the whole character
        {1, 4, "中b", {50, 70}},
        {4, 4, "b", {50}},
        {5, 7, "文", {50}},
        {3, 2, "", {}},  // empty range
    };
    for (const auto& c : cases) {
        r.drawn.clear();
        EXPECT_EQ(r.DrawRange(&canvas, font.get(), text, 50, 7, 1, 0, c.first, c.last, 128, 0x112233), 0);
        EXPECT_EQ(r.DrawnCodes(), Codes(c.want)) << c.first << ".." << c.last;
        EXPECT_EQ(r.DrawnX(), c.xs) << c.first << ".." << c.last;
        for (const auto& d : r.drawn) {
            EXPECT_EQ(d.y, 7);
            EXPECT_EQ(d.alpha, 128);
            EXPECT_EQ(d.colour, 0x112233u);
            EXPECT_EQ(d.font, font.get());
        }
    }
}

TEST_F(TextRendererTest, RangeRejectsStartOutsideTextAndNulls) {
    const struct {
        const char* text;
        int first;
    } bad[] = {{"abc", 3}, {"abc", -1}, {"abc", 1000}, {"", 0}, {nullptr, 0}};
    for (const auto& c : bad) {
        EXPECT_EQ(r.DrawRange(&canvas, font.get(), c.text, 0, 0, 1, 0, c.first, 5, 255, 0), 3) << c.first;
    }
    EXPECT_EQ(r.DrawRange(&canvas, nullptr, "abc", 0, 0, 1, 0, 0, 5, 255, 0), 3);
    EXPECT_EQ(r.DrawRange(nullptr, font.get(), "abc", 0, 0, 1, 0, 0, 5, 255, 0), 3);
    EXPECT_TRUE(r.drawn.empty());
}

TEST_F(TextRendererTest, FittingNeverDrawsTheCharacterThatWouldOverflow) {
    // a 10, 中 20, b 10: a character is taken while taken + its width + 3 < width.
    const char* text = "a中b";
    const struct {
        int width, first;
        const char* want;
    } cases[] = {
        {13, 0, ""},    {14, 0, "a"},   {33, 0, "a"},  // 中 would overflow by a pixel
        {34, 0, "a中"}, {43, 0, "a中"}, {44, 0, "a中b"}, {100, 1, "中b"}, {23, 1, ""}, {24, 1, "中"}, {14, 4, "b"},
    };
    for (const auto& c : cases) {
        r.drawn.clear();
        EXPECT_EQ(r.DrawFitting(&canvas, font.get(), text, 5, 0, c.width, 1, 100, c.first, 0), 0);
        EXPECT_EQ(r.DrawnCodes(), Codes(c.want)) << "width " << c.width << " first " << c.first;
        if (!r.drawn.empty()) {
            EXPECT_EQ(r.drawn[0].x, 5);
        }
    }
    EXPECT_EQ(r.DrawFitting(&canvas, font.get(), "", 5, 0, 50, 1, 100, 0, 0), 0);
    EXPECT_EQ(r.DrawFitting(&canvas, font.get(), nullptr, 5, 0, 50, 1, 100, 0, 0), 3);
    EXPECT_EQ(r.DrawFitting(&canvas, font.get(), text, 5, 0, 50, 1, 100, 5, 0), 3);
    EXPECT_EQ(r.DrawFitting(&canvas, font.get(), text, 5, 0, 50, 1, 100, -2, 0), 3);
}

TEST_F(TextRendererTest, FitWithEllipsisCutsWholeCharactersAndEndsInDots) {
    // a..j 10, 中 20, '.' 2 (the dots 6), ' ' 4.
    Pin(*font, ".", 2);
    Pin(*font, " ", 4);
    const struct {
        const char* text;
        int width;
        size_t cap;
        const char* want;
        int used;
    } cases[] = {
        {"abc", 30, 20, "abc", 30},      // fits exactly: whole
        {"abcd", 30, 20, "ab...", 26},   // a third letter and the dots would not fit
        {"a中b", 36, 20, "a中...", 36},  // 中 stays whole
        {"a中b", 35, 20, "a...", 16},    // or goes whole
        {"a中b", 36, 4, "...", 6},       // no room in bytes for a and the dots
        {"ab cd", 36, 20, "ab...", 26},  // the blank before the cut goes
        {"abcd", 5, 20, "", 0},          // not even the dots
        {"abcd", 100, 4, "...", 6},      // fits in width, not in bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " in " + std::to_string(c.width));
        char out[20];
        EXPECT_EQ(TextRenderer::FitWithEllipsis(font.get(), c.text, c.width, out, c.cap), c.used);
        EXPECT_STREQ(out, c.want);
        EXPECT_LE(TextRenderer::MeasureText(font.get(), out), c.width);
    }
    char out[4] = "x";
    EXPECT_EQ(TextRenderer::FitWithEllipsis(nullptr, "a", 50, out, sizeof out), 0);
    EXPECT_STREQ(out, "");
}

TEST_F(TextRendererTest, RightFittingShowsTheTailEndingAtX) {
    const struct {
        const char* text;
        int width;
        const char* want;
        int firstX;
    } cases[] = {
        {"ab", 60, "ab", 80},                                  // fits: ends at 100
        {"abcdef", 60, "bcdef", 50},                           // 60 wide: the margin drops one
        {"abcdef", 52, "cdef", 60},                            // the tail must fit with its margin, so the end stays
        {"abcdefghij", 30, "ij", 80}, {"中ab", 35, "ab", 80},  // a dropped double-width character
        {"ab中", 35, "b中", 70},
    };
    for (const auto& c : cases) {
        r.drawn.clear();
        EXPECT_EQ(r.DrawRightFitting(&canvas, font.get(), c.text, 100, 3, c.width, 1, 90, 0), 0) << c.text;
        ASSERT_EQ(r.DrawnCodes(), Codes(c.want)) << c.text << " width " << c.width;
        EXPECT_EQ(r.drawn.front().x, c.firstX) << c.text;
        // The last glyph ends exactly at x.
        const int lastW = r.drawn.back().code >= 0x80 ? 20 : 10;
        EXPECT_EQ(r.drawn.back().x + lastW, 100) << c.text;
    }
    EXPECT_EQ(r.DrawRightFitting(&canvas, font.get(), "", 100, 0, 50, 1, 90, 0), 0);
    EXPECT_EQ(r.DrawRightFitting(&canvas, font.get(), nullptr, 100, 0, 50, 1, 90, 0), 3);
}

TEST_F(TextRendererTest, CentredFittingCentresAndDropsLeadingCharacters) {
    const struct {
        const char* text;
        int width;
        const char* want;
        int firstX;
    } cases[] = {
        {"ab", 60, "ab", 90},  // centred on 100
        {"abc", 60, "abc", 85},
        // 100 wide into 60: a, b and c are dropped, the rest fitted from 80.
        {"abcdefghij", 60, "defgh", 80},
    };
    for (const auto& c : cases) {
        r.drawn.clear();
        EXPECT_EQ(r.DrawCentredFitting(&canvas, font.get(), c.text, 100, 0, c.width, 1, 90, 0), 0);
        EXPECT_EQ(r.DrawnCodes(), Codes(c.want)) << c.text;
        ASSERT_FALSE(r.drawn.empty());
        EXPECT_EQ(r.drawn.front().x, c.firstX) << c.text;
    }
    EXPECT_EQ(r.DrawCentredFitting(&canvas, font.get(), nullptr, 100, 0, 50, 1, 90, 0), 3);
}

TEST_F(TextRendererTest, WholeTextPlacement) {
    // "abx" is 25 wide: right-aligned starts at x - 25, centred at x - 12.
    r.DrawRight(&canvas, font.get(), "abx", 100, 0, 1, 7, 0);
    EXPECT_EQ(r.DrawnX(), (std::vector<int>{75, 85, 95}));
    r.drawn.clear();
    r.DrawCentred(&canvas, font.get(), "abx", 100, 0, 1, 7, 0);
    EXPECT_EQ(r.DrawnX(), (std::vector<int>{88, 98, 108}));
    r.drawn.clear();
    // Whole texts ignore any width: a long text is drawn completely.
    r.DrawText(&canvas, font.get(), "abcdefghij中", -10, 0, 1, 7, 0);
    EXPECT_EQ(r.DrawnCodes(), Codes("abcdefghij中"));
    EXPECT_EQ(r.drawn.front().x, -10);
    EXPECT_EQ(r.DrawText(&canvas, font.get(), nullptr, 0, 0, 1, 7, 0), 3);
    EXPECT_EQ(r.DrawRight(&canvas, font.get(), nullptr, 0, 0, 1, 7, 0), 3);
    EXPECT_EQ(r.DrawCentred(&canvas, font.get(), nullptr, 0, 0, 1, 7, 0), 3);
    EXPECT_EQ(r.DrawText(&canvas, font.get(), "", 0, 0, 1, 7, 0), 0);
    EXPECT_EQ(TextRenderer::MeasureText(font.get(), "a中x"), 35);
}

TEST_F(TextRendererTest, SharedTextColourStandsInForTheMarkerColour) {
    r.SetColor(0x445566);
    r.DrawRange(&canvas, font.get(), "ab", 0, 0, 1, 0, 0, 9, 50, TextColor::kUseTextColor);
    r.DrawFitting(&canvas, font.get(), "ab", 0, 0, 100, 1, 50, 0, TextColor::kUseTextColor);
    r.DrawText(&canvas, font.get(), "ab", 0, 0, 1, 50, TextColor::kUseTextColor);
    ASSERT_EQ(r.drawn.size(), 6u);
    for (const auto& d : r.drawn) EXPECT_EQ(d.colour, 0x445566u);
}

TEST_F(TextRendererTest, FontAccessorsAndConstruction) {
    TextRenderer plain;
    EXPECT_EQ(plain.GetFont(), nullptr);
    EXPECT_EQ(plain.GetColor(), 0u);
    TextRenderer withFont(font.get());
    EXPECT_EQ(withFont.GetFont(), font.get());
    withFont.SetFont(nullptr);
    EXPECT_EQ(withFont.GetFont(), nullptr);
}

// Pixels: the font's own drawing (alpha 255) and the glyph-by-glyph drawing give
// the same picture as glyphs placed one by one; a lower alpha blends.
TEST(TextRendererPixelTest, PlainAndGlyphDrawingMatchPlacedGlyphs) {
    if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))))
        GTEST_SKIP() << "font packages not installed";
    auto font = text_test::MakeFont();
    constexpr int kW = 120, kH = 30;
    WCanvas want(kW, kH);
    int x = 4;
    for (uint32_t code : Codes("Ab中")) {
        WChar ch(*font, code, RgbToPixel(0x30C060));
        want.SetPos(x, 5);
        want.Draw(ch, 1);
        x += ch.GetWidth();
    }
    auto same = [&](const WCanvas& got) {
        int diffs = 0;
        for (int i = 0; i < kW * kH; ++i)
            if (got.Pixels()[i] != want.Pixels()[i] || got.Remaining()[i] != want.Remaining()[i]) ++diffs;
        return diffs;
    };
    TextRenderer r;
    r.SetColor(0x30C060);
    WCanvas whole(kW, kH), ranged(kW, kH), faded(kW, kH);
    EXPECT_EQ(r.DrawText(&whole, font.get(), "Ab中", 4, 5, 1, 255, TextColor::kUseTextColor), 0);
    EXPECT_EQ(same(whole), 0);
    EXPECT_EQ(r.DrawRange(&ranged, font.get(), "Ab中", 4, 5, 1, 0, 0, 99, 255, 0x30C060), 0);
    EXPECT_EQ(same(ranged), 0);
    // Blended glyphs leave part of every inked pixel uncovered.
    r.DrawText(&faded, font.get(), "Ab中", 4, 5, 1, 128, 0x30C060);
    int inked = 0, partly = 0;
    for (int i = 0; i < kW * kH; ++i)
        if (want.Remaining()[i] == 0) {
            ++inked;
            if (faded.Remaining()[i] > 0) ++partly;
        }
    EXPECT_GT(inked, 0);
    EXPECT_EQ(partly, inked);
}
