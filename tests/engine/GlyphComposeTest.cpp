// Glyph records drawn onto the canvas give, pixel for pixel, what the plain
// front-to-back rule of WCanvas.h gives for their coverage (x / 16 of the colour
// times the draw's alpha): over open, covered and partly covered pixels, at
// every place against the canvas's groups of 8, clipped on every side, and after
// the record was rewritten.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "CanvasReference.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/TestFonts.h"

namespace {

using canvasref::ExpectSame;
using canvasref::Reference;

// A glyph record with its pen at (x, y), by the one-pixel rule: coverage v is
// v / 16 (16 and more: all).
void ReferenceGlyph(Reference& ref, const WGlyph& g, int x, int y, uint16_t c, unsigned alpha) {
    for (int r = 0; r < g.h; ++r)
        for (int k = 0; k < g.w; ++k) {
            const unsigned v = g.coverage[size_t(r) * size_t(g.w) + size_t(k)];
            const unsigned a = v >= 16 ? 255 : (v * 255 + 8) / 16;
            ref.Compose(int64_t(x) + g.left + k, int64_t(y) + g.top + r, c, (a * alpha + 127) / 255);
        }
}

// A record built by hand: a cell of w x h with a blank margin around the ink,
// coverage of every level (zeros inside too, and values past 16).
struct HandGlyph {
    WGlyph g;
    // seed 0: solid ink
    HandGlyph(int w, int h, uint32_t seed) {
        g.w = w;
        g.h = h;
        g.left = -1;
        g.top = -2;
        g.advance = w - 2;
        g.store.assign(size_t(w) * size_t(h), 0);
        for (int r = 1; r < h - 1; ++r)
            for (int k = 2; k < w - 1; ++k) {
                if (seed) seed = seed * 1103515245u + 12345u;
                const uint32_t v = (seed >> 8) % 24;
                g.store[size_t(r) * size_t(w) + size_t(k)] = uint8_t(seed == 0 ? 16
                                                                     : v < 5   ? 0
                                                                     : v < 9   ? 16
                                                                     : v < 11  ? 40
                                                                               : v - 9);
            }
        g.coverage = g.store.data();
    }
};

enum class Under { Open, Covered, Shared };

// What lies under the glyph before it is drawn, on canvas and reference alike:
// a covered band and a half-shared band, crossing the glyph's rows and columns.
void PrepareUnder(Under under, WCanvas& c, Reference& ref) {
    if (under == Under::Open) return;
    const unsigned a = under == Under::Covered ? 255 : 128;
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x) {
            // diagonal stripes: groups all covered, mixed and open side by side
            if (((x + y) / 5) % 3 != 0) continue;
            c.ComposeRun(x, y, 1, 0x39E7, a);
            ref.Compose(x, y, 0x39E7, a);
        }
}

TEST(GlyphCompose, RecordsDrawAsThePixelRuleGives) {
    struct Case {
        const char* name;
        int canvas_w, canvas_h;
        int x, y;  // pen position
        unsigned alpha;
        Under under;
    };
    // A 22 x 14 record (ink in columns 2..20, rows 1..12) placed at x + left.
    const Case cases[] = {
        {"open", 64, 24, 9, 5, 255, Under::Open},
        {"covered stripes", 64, 24, 12, 6, 255, Under::Covered},
        {"half-shared stripes", 64, 24, 13, 6, 255, Under::Shared},
        {"alpha below 255 over shares", 64, 24, 14, 4, 97, Under::Shared},
        {"alpha below 255 open", 64, 24, 3, 4, 200, Under::Open},
        {"clipped left", 64, 24, -8, 5, 255, Under::Shared},
        {"clipped right", 64, 24, 52, 5, 255, Under::Shared},
        {"clipped top", 64, 24, 20, -6, 255, Under::Shared},
        {"clipped bottom", 64, 24, 20, 17, 255, Under::Shared},
        {"clipped on every side", 12, 6, -6, -4, 180, Under::Shared},
        {"right end past the groups", 61, 20, 43, 3, 255, Under::Shared},
        {"right end past the groups, clipped", 61, 20, 49, 3, 140, Under::Open},
        {"canvas narrower than a group", 5, 20, -3, 3, 255, Under::Shared},
    };
    const HandGlyph speckled(22, 14, 7), solid(22, 14, 0);
    for (const Case& t : cases)
        for (const HandGlyph* hand : {&speckled, &solid})
            for (int shift = 0; shift < 8; ++shift) {  // every place against the groups
                SCOPED_TRACE(::testing::Message()
                             << t.name << (hand == &solid ? ", solid" : "") << ", shifted by " << shift);
                WCanvas c(t.canvas_w, t.canvas_h);
                Reference ref(t.canvas_w, t.canvas_h);
                PrepareUnder(t.under, c, ref);
                const WGlyph& g = hand->g;
                DrawGlyphRecord(c, g, t.x + shift, t.y, 0xFD20, t.alpha);
                ReferenceGlyph(ref, g, t.x + shift, t.y, 0xFD20, t.alpha);
                // a second glyph partly over the first, as the next letter of a text
                DrawGlyphRecord(c, g, t.x + shift + 9, t.y + 1, 0x07FF, t.alpha);
                ReferenceGlyph(ref, g, t.x + shift + 9, t.y + 1, 0x07FF, t.alpha);
                ExpectSame(c, ref);
            }
}

// The mask is made again when the record is marked stale after a rewrite, in
// place while the inked box does not grow; without the mark the record draws as
// it was when last found.
TEST(GlyphCompose, RewrittenRecordsDrawTheirNewCoverageOnceMarkedStale) {
    HandGlyph hand(22, 14, 3);
    WGlyph& g = hand.g;
    WCanvas c(48, 24);
    DrawGlyphRecord(c, g, 6, 4, 0xFFFF, 255);
    const uint8_t* mask = g.ink_mask.data();
    const struct {
        const char* name;
        int row, col;  // a pixel set to `value` after everything else is faded
        uint8_t value;
        bool grows;
    } cases[] = {
        {"faded inside the box", 5, 7, 16, false},
        {"ink past the box", 0, 21, 16, true},
        {"half ink at the corner", 13, 0, 8, true},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        for (uint8_t& v : g.store) v = uint8_t(v / 2);
        g.store[size_t(t.row) * size_t(g.w) + size_t(t.col)] = t.value;
        g.ink_stale = true;
        WCanvas fresh(48, 24);
        Reference ref(48, 24);
        DrawGlyphRecord(fresh, g, 6, 4, 0xFFFF, 255);
        ReferenceGlyph(ref, g, 6, 4, 0xFFFF, 255);
        ExpectSame(fresh, ref);
        if (!t.grows) {
            EXPECT_EQ(g.ink_mask.data(), mask) << "made again in place";
        }
        mask = g.ink_mask.data();
    }
    // Without the mark the next draw keeps what it found.
    std::fill(g.store.begin(), g.store.end(), 0);
    c.Reset();
    DrawGlyphRecord(c, g, 6, 4, 0xFFFF, 255);
    int drawn = 0;
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) drawn += c.RemainingAt(x, y) != 255;
    EXPECT_GT(drawn, 0);
    // A record cleared and marked draws nothing.
    g.ink_stale = true;
    c.Reset();
    DrawGlyphRecord(c, g, 6, 4, 0xFFFF, 255);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 48; ++x) ASSERT_EQ(c.RemainingAt(x, y), 255) << x << "," << y;
}

// Real glyphs of the font files, lines of text overlapping one another (the
// next line starts before this one's descenders end), as WFont::Draw lays them.
TEST(GlyphCompose, TextOfTheFontFilesDrawsAsThePixelRuleGives) {
    if (!test_fonts::FontsInstalled(true)) GTEST_SKIP() << "font packages not installed";
    struct Case {
        int height, weight;
        const char* face;
        const char* text;
    };
    const Case cases[] = {
        {13, 400, "Tahoma", "The quick brown fox jumps over the lazy dog 0123456789"},
        {13, 700, "Tahoma", "Bold gyphs: WAVE jiggle"},
        {12, 400, "\xE5\xAE\x8B\xE4\xBD\x93", "\xE4\xB8\xAD\xE6\x96\x87\xE6\xB5\x8B\xE8\xAF\x95"},
        {16, 400, "Tahoma", "\xE6\xAC\xA2\xE8\xBF\x8E\xE6\x9D\xA5\xE5\x88\xB0 mixed"},
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.text);
        auto font = test_fonts::MakeFont(t.height, 0, t.weight, t.face);
        WCanvas c(203, 40);  // not a whole number of groups: the last pixels go one by one
        Reference ref(203, 40);
        for (int line = 0; line < 4; ++line) {
            const int x0 = -5 + 3 * line, y = -4 + line * (t.height - 3);
            c.SetPos(x0, y);
            font->Draw(c, t.text, 0xFFCC66);
            int x = x0;
            const auto* s = reinterpret_cast<const unsigned char*>(t.text);
            while (*s) {
                // decode as Draw does (the cases are valid UTF-8)
                uint32_t code = *s++;
                if (code >= 0xE0) {
                    code = (code & 0x0F) << 12 | (s[0] & 0x3Fu) << 6 | (s[1] & 0x3Fu);
                    s += 2;
                }
                const WGlyph* g = font->GetCharForDraw(code);
                ASSERT_NE(g, nullptr);
                ReferenceGlyph(ref, *g, x, y, RgbToPixel(0xFFCC66), 255);
                x += g->advance;
            }
        }
        ExpectSame(c, ref);
    }
}

// A record made from a font file comes with its inked box and alpha mask
// already made (the first draw finds nothing to do): they are what FindInk finds
// from the record's coverage, for grey and one-bit bitmaps, plain and wider
// records, synthetic bold and italic, the faces' own bitmap sizes, and
// underlined text (whose lines are drawn into the coverage afterwards).
TEST(GlyphCompose, RecordsFromTheFontFilesComeWithTheInkTheirCoverageGives) {
    if (!test_fonts::FontsInstalled(true)) GTEST_SKIP() << "font packages not installed";
    struct Case {
        int height, weight, italic, underline;
        const char* face;
    };
    const Case cases[] = {
        {13, 400, 0, 0, "Tahoma"},
        {13, 700, 0, 0, "Tahoma"},
        {16, 400, 1, 0, "Tahoma"},
        {9, 400, 0, 0, "Tahoma"},
        {12, 400, 0, 0, "\xE5\xAE\x8B\xE4\xBD\x93"},
        {24, 700, 0, 0, "\xE5\xAE\x8B\xE4\xBD\x93"},
        {13, 400, 0, 1, "Tahoma"},
    };
    const uint32_t codes[] = {'A', 'g', 'j', 'W', '.', ' ', '|', 0x4E2D, 0x6B22, 0x9F98, 0xFF0C, 0x3002};
    for (const Case& t : cases) {
        HFONT desc = CreateFontA(t.height, 0, 0, 0, t.weight, t.italic, t.underline, 0, 1, 0, 0, 2, 0, t.face);
        WFont font;
        ASSERT_TRUE(font.Create(desc, 0, 64));
        DeleteObject(desc);
        for (bool wider : {false, true}) {
            for (uint32_t code : codes) {
                SCOPED_TRACE(testing::Message()
                             << t.face << " " << t.height << " " << t.weight << " italic " << t.italic << " underline "
                             << t.underline << " wider " << wider << " code " << code);
                // (A wider record is handed out writable, so marked stale; it is
                // made the same way.)
                const WGlyph* g = wider ? font.GetWiderChar(code) : font.GetCharForDraw(code);
                ASSERT_NE(g, nullptr);
                if (!wider) {
                    EXPECT_FALSE(g->ink_stale);
                }
                const int box[5] = {g->ink_x0, g->ink_y0, g->ink_x1, g->ink_y1, g->ink_stride};
                const std::vector<uint8_t> mask = g->ink_mask;
                g->ink_stale = true;
                g->FindInk();
                EXPECT_EQ(box[0], g->ink_x0);
                EXPECT_EQ(box[1], g->ink_y0);
                EXPECT_EQ(box[2], g->ink_x1);
                EXPECT_EQ(box[3], g->ink_y1);
                if (g->ink_x0 < g->ink_x1) {
                    EXPECT_EQ(box[4], g->ink_stride);
                    EXPECT_EQ(mask, g->ink_mask);
                }
            }
        }
    }
}

}  // namespace
