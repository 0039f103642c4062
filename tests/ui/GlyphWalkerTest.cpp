// The glyph walk the text drawers share: which characters it steps over, the
// bytes and colour of each, line feeds and escapes when asked for, the pen.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "TextRendererTestSupport.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "ui/GlyphWalker.h"

using text_test::MakeFont;
using text_test::Pin;

namespace {

// One step written as "code@start-pos" (code in hex; LF for a line feed) with the
// colour appended where escapes are read.
std::string Walk(GlyphWalker& walk, bool colours) {
    std::string out;
    char buf[64];
    while (walk.Next()) {
        if (walk.AtLineFeed()) {
            std::snprintf(buf, sizeof buf, "LF@%d-%d ", walk.Start(), walk.Pos());
        } else if (colours) {
            std::snprintf(buf, sizeof buf, "%X@%d-%d/%06X ", unsigned(walk.Code()), walk.Start(), walk.Pos(),
                          unsigned(walk.Colour()));
        } else {
            std::snprintf(buf, sizeof buf, "%X@%d-%d ", unsigned(walk.Code()), walk.Start(), walk.Pos());
        }
        out += buf;
    }
    return out;
}

}  // namespace

TEST(GlyphWalkerTest, StepsOverWholeCharactersOfTheRange) {
    auto font = MakeFont();
    // "a", "é" (2 bytes), "中" (3 bytes), "b": bytes 0, 1-2, 3-5, 6.
    const char* text =
        "a\xC3\xA9\xE4\xB8\xAD"
        "b";
    struct Case {
        int pos, end;
        bool whole;
        const char* steps;
    } cases[] = {
        {0, INT_MAX, false, "61@0-1 E9@1-3 4E2D@3-6 62@6-7 "},
        {1, INT_MAX, false, "E9@1-3 4E2D@3-6 62@6-7 "},
        {0, 4, false, "61@0-1 E9@1-3 4E2D@3-6 "},  // taken for its first byte
        {0, 4, true, "61@0-1 E9@1-3 "},            // left out: it runs past the end
        {0, 6, true, "61@0-1 E9@1-3 4E2D@3-6 "},
        {7, INT_MAX, false, ""},  // at the terminator
        {3, 3, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.pos) + ".." + std::to_string(c.end));
        GlyphWalker walk(*font, text, 0, c.pos, c.end);
        if (c.whole) walk.StopAtSplitChar();
        EXPECT_EQ(Walk(walk, false), c.steps);
    }
    GlyphWalker none(*font, nullptr, 0);
    EXPECT_FALSE(none.Next());
}

TEST(GlyphWalkerTest, LineFeedsEscapesAndMask) {
    auto font = MakeFont();
    struct Case {
        const char* text;
        bool lineFeeds, escapes;
        uint32_t mask;
        const char* steps;
    } cases[] = {
        {"a\nb", false, false, 0, "61@0-1 A@1-2 62@2-3 "},  // a line feed is a glyph unless asked
        {"a\nb", true, false, 0, "61@0-1 LF@1-2 62@2-3 "},
        {"a\x1b[1;31mb\x1bNc", false, true, 0, "61@0-1/FFFFFF 62@8-9/FF0000 63@11-12/FFFFFF "},
        {"\x1b[1;32m\nx", true, true, 0, "LF@7-8 78@8-9/00FF00 "},   // an escape before a line feed
        {"\x1b[1", false, true, 0, "5B@1-2/FFFFFF 31@2-3/FFFFFF "},  // unfinished: the ESC alone goes
        {"a\xC3\xA9", false, false, '*', "2A@0-1 2A@1-2 2A@2-3 "},   // one mask per byte
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        GlyphWalker walk(*font, c.text, 0);
        if (c.lineFeeds) walk.StopAtLineFeeds();
        if (c.escapes) walk.ReadColorEscapes(0xFFFFFF, ColorTable::Standard);
        if (c.mask) walk.MaskWith(c.mask);
        EXPECT_EQ(Walk(walk, c.escapes), c.steps);
    }
}

TEST(GlyphWalkerTest, PenAdvancesByTheGlyphWidthsAndDrawsAtThePen) {
    auto font = MakeFont();
    Pin(*font, "ab", 7);
    WCanvas canvas(64, 32);
    canvas.Reset();
    GlyphWalker walk(*font, "ab", RgbToPixel(0xFF0000));
    walk.x = 3;
    walk.y = 4;
    int steps = 0;
    while (walk.Next()) {
        ASSERT_TRUE(walk.Made());
        EXPECT_EQ(walk.Width(), 7);
        EXPECT_EQ(walk.Glyph().Pixel(), RgbToPixel(0xFF0000));
        walk.Draw(canvas);
        walk.Advance();
        ++steps;
    }
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(walk.x, 17);
    EXPECT_EQ(walk.y, 4);
    EXPECT_EQ(walk.Width(), 0);  // after the end there is no glyph
}

TEST(GlyphWalkerTest, AnEscapeReaderThatTakesNothingStillMovesOn) {
    auto font = MakeFont();
    GlyphWalker walk(*font,
                     "\x1b"
                     "a",
                     0);
    walk.ReadEscapes(
        [](const char*, size_t, uint32_t& colour) {
            colour = 0x0000FF;
            return 0;
        },
        0xFFFFFF);
    ASSERT_TRUE(walk.Next());
    EXPECT_EQ(walk.Code(), uint32_t('a'));
    EXPECT_EQ(walk.Colour(), 0x0000FFu);
    EXPECT_FALSE(walk.Next());
}
