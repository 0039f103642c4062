#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "support/TempDir.h"

namespace {

constexpr uint32_t kZhong = 0x4E2D;  // 中

struct HFontDeleter {
    void operator()(GdiFont* f) const { DeleteObject(f); }
};
using FontHandle = std::unique_ptr<GdiFont, HFontDeleter>;

FontHandle MakeDesc(int height, int width, int weight, const char* face) {
    return FontHandle(CreateFontA(height, width, 0, 0, weight, 0, 0, 0, 1, 0, 0, 2, 0, face));
}

std::unique_ptr<WFont> MakeFont(int height, int width, int weight, const char* face, int cache = 1024) {
    auto desc = MakeDesc(height, width, weight, face);
    auto f = std::make_unique<WFont>();
    EXPECT_TRUE(f->Create(desc.get(), 0, cache));
    return f;  // the description is deleted here: the font keeps its own copy
}

int Ink(const WGlyph& g) {
    int sum = 0;
    for (int i = 0; i < g.w * g.h; ++i) sum += g.coverage[i];
    return sum;
}

// The client's bisection over the glyph table: index, or -1 - insertion point.
int FindGlyph(uint32_t code, const WFont& font) {
    const WGlyphEntry* t = font.GlyphTable();
    int lo = 0, hi = font.GlyphCount() - 1;
    while (lo <= hi) {
        int mid = (lo + hi) / 2;
        if (t[mid].code == code) return mid;
        if (code < t[mid].code)
            hi = mid - 1;
        else
            lo = mid + 1;
    }
    return -1 - lo;
}

class FontFiles : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))) ||
            !std::filesystem::exists(FontFacePath(FallbackFontFace())))
            GTEST_SKIP() << "font packages not installed (scripts/deps.sh installs them)";
    }
};

TEST(FontFaceTable, MapsFaceNamesAndWeights) {
    struct Case {
        const char* face;
        int weight;
        const char* file;
        bool cjk;
    } cases[] = {
        {"Tahoma", 400, "DejaVuSans.ttf", false},
        {"tahoma", 700, "DejaVuSans-Bold.ttf", false},
        {"Tahoma", 599, "DejaVuSans.ttf", false},
        {"Arial", 600, "DejaVuSans-Bold.ttf", false},
        {"", 0, "DejaVuSans.ttf", false},
        {"宋体", 400, "wqy-zenhei.ttc", true},
        {"隶书", 700, "wqy-zenhei.ttc", true},
        {"細明體", 400, "wqy-zenhei.ttc", true},
        {"新細明體", 400, "wqy-zenhei.ttc", true},
        {"\xb2\xd3\xa9\xfa\xc5\xe9", 400, "wqy-zenhei.ttc", true},  // a Big5-encoded name
        {"\xe6\xa5\xb7\xe4\xbd\x93", 400, "wqy-zenhei.ttc", true},  // an unknown CJK name
        {"simsun", 400, "wqy-zenhei.ttc", true},
    };
    for (const auto& c : cases) {
        const FontFaceEntry& e = FindFontFace(c.face, c.weight);
        EXPECT_STREQ(e.file, c.file) << c.face;
        EXPECT_EQ(e.cjk, c.cjk) << c.face;
    }
    EXPECT_TRUE(FallbackFontFace().cjk);
    EXPECT_EQ(&FindFontFace(nullptr, 400), &FindFontFace("Courier", 400));
}

TEST(FontFaceTable, DescriptionsKeepWhatWasAsked) {
    auto d = MakeDesc(-13, 6, 700, "0123456789012345678901234567890123456789");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->height, -13);
    EXPECT_EQ(d->width, 6);
    EXPECT_EQ(d->weight, 700);
    EXPECT_EQ(d->quality, 2u);
    EXPECT_EQ(std::string(d->face).size(), 31u);
    EXPECT_EQ(CreateFontA(5000, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma"), nullptr);
    EXPECT_EQ(CreateFontA(12, -1, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma"), nullptr);
    EXPECT_FALSE(DeleteObject(nullptr));
    WFont f;
    EXPECT_FALSE(f.Create(nullptr));
    EXPECT_FALSE(f.IsValid());
    EXPECT_EQ(f.GetChar('A'), nullptr);
}

TEST_F(FontFiles, CellHeightFollowsTheGdiHeight) {
    struct Case {
        const char* face;
        int height;
        int cell;
    } cases[] = {
        {"Tahoma", 12, 12}, {"Tahoma", 13, 13}, {"Tahoma", 16, 16},  {"宋体", 12, 12}, {"宋体", 13, 13},
        {"宋体", 16, 16},   {"細明體", 12, 12}, {"Tahoma", -12, 14},  // em 12: DejaVu's cell is 1.164 em
        {"宋体", -12, 12},                                            // the Chinese faces have a cell of one em
    };
    for (const auto& c : cases) {
        auto f = MakeFont(c.height, 0, 400, c.face);
        EXPECT_EQ(f->GetHeight(), c.cell) << c.face << " " << c.height;
        for (uint32_t code : {uint32_t('A'), uint32_t('g'), kZhong}) {
            WGlyph* g = f->GetChar(code);
            ASSERT_NE(g, nullptr);
            EXPECT_EQ(g->h, c.cell) << c.face << " " << c.height << " U+" << std::hex << code;
            EXPECT_GT(Ink(*g), 0) << c.face << " " << c.height << " U+" << std::hex << code;
            EXPECT_GE(g->w, g->advance);
            EXPECT_EQ(g->top, 0);
        }
        EXPECT_GT(f->GetAscent(), c.cell / 2);
        EXPECT_LE(f->GetAscent(), c.cell);
    }
}

TEST_F(FontFiles, DescendersAndTheUnderscoreLieInsideTheCell) {
    // The letters whose ink goes lowest keep their tails below the baseline
    // (cut at the cell's edge, 'j' reads as 'i' and '_' vanishes); the tallest
    // keep their tops.
    for (const char* face : {"Tahoma", "宋体", "隶书", "細明體", "新細明體"}) {
        for (int weight : {400, 700}) {
            for (int height = 12; height <= 20; ++height) {
                auto f = MakeFont(height, 0, weight, face);
                const WGlyph* x = f->GetChar('x');
                x->FindInk();
                for (uint32_t code : {uint32_t('g'), uint32_t('j'), uint32_t('p'), uint32_t('q'), uint32_t('y'),
                                      uint32_t('_'), uint32_t('l'), uint32_t('d')}) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(weight) + " " + std::to_string(height) +
                                 " U+" + std::to_string(code));
                    const WGlyph* g = f->GetChar(code);
                    ASSERT_NE(g, nullptr);
                    g->FindInk();
                    EXPECT_FALSE(g->cut);
                    EXPECT_LT(g->ink_y0, g->ink_y1) << "no ink";
                    if (code >= 'g' && code <= 'y' && code != 'l' && code != 'd') {
                        EXPECT_GT(g->ink_y1, x->ink_y1) << "nothing below the baseline";
                    }
                }
            }
        }
    }
}

TEST_F(FontFiles, IdeographsLieInsideTheCell) {
    // The ideographs that reach highest and lowest keep their tops and feet at
    // every size the windows ask for, in the Chinese faces and drawn by a Latin
    // face from the CJK font.
    for (const char* face : {"Tahoma", "宋体", "隶书", "細明體", "新細明體"}) {
        for (int weight : {400, 700}) {
            for (int height : {-16, -14, -12, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 22, 24, 26, 28, 32}) {
                auto f = MakeFont(height, 0, weight, face);
                for (uint32_t code :
                     {kZhong, 0x9F8Du, 0x9B31u, 0x9802u, 0x5B57u, 0x4E0Au, 0x4E0Bu, 0x9738u, 0x4E01u, 0x946Bu}) {
                    SCOPED_TRACE(std::string(face) + " " + std::to_string(weight) + " " + std::to_string(height) +
                                 " U+" + std::to_string(code));
                    const WGlyph* g = f->GetChar(code);
                    ASSERT_NE(g, nullptr);
                    EXPECT_FALSE(g->cut);
                }
            }
        }
    }
}

TEST_F(FontFiles, LatinFaceTakesMissingGlyphsFromTheCjkFont) {
    // DejaVu Sans has no ideographs: Tahoma's 中 is the CJK font's, drawn in the
    // same cell as the CJK face of that height draws it.
    for (int h : {12, 13, 16}) {
        auto latin = MakeFont(h, 0, 400, "Tahoma");
        auto cjk = MakeFont(h, 0, 400, "宋体");
        WGlyph* a = latin->GetChar(kZhong);
        WGlyph* b = cjk->GetChar(kZhong);
        ASSERT_EQ(a->w, b->w);
        ASSERT_EQ(a->h, b->h);
        EXPECT_EQ(a->advance, h);
        EXPECT_EQ(std::vector<uint8_t>(a->coverage, a->coverage + a->w * a->h),
                  std::vector<uint8_t>(b->coverage, b->coverage + b->w * b->h));
        // Latin letters stay DejaVu's, narrower than an ideograph.
        EXPECT_LT(latin->GetChar('i')->advance, h / 2 + 1);
    }
}

TEST_F(FontFiles, WidthSetsTheAverageCharacterWidth) {
    auto narrow = MakeFont(14, 0, 400, "Tahoma");
    auto wide = MakeFont(14, 7, 400, "Tahoma");
    int sumN = 0, sumW = 0;
    for (char c = 'a'; c <= 'z'; ++c) {
        sumN += narrow->GetChar(uint32_t(c))->advance;
        sumW += wide->GetChar(uint32_t(c))->advance;
    }
    EXPECT_NEAR(sumW / 26.0, 7.0, 1.5);
    EXPECT_EQ(wide->GetHeight(), 14);
    EXPECT_NE(sumN, sumW);
    // Ideographs are twice the width asked for, in Chinese and Latin faces alike.
    EXPECT_EQ(MakeFont(12, 6, 400, "宋体")->GetChar(kZhong)->advance, 12);
    EXPECT_EQ(MakeFont(9, 6, 400, "Tahoma")->GetChar(kZhong)->advance, 12);
}

TEST_F(FontFiles, BoldDrawsHeavierGlyphs) {
    auto regular = MakeFont(13, 0, 400, "Tahoma");
    auto bold = MakeFont(13, 0, 700, "Tahoma");
    EXPECT_GT(Ink(*bold->GetChar('H')), Ink(*regular->GetChar('H')));
    EXPECT_GT(Ink(*bold->GetChar(kZhong)), Ink(*regular->GetChar(kZhong)));  // synthetic bold
}

TEST_F(FontFiles, GlyphRecordsAreWritableAndDrawnAsWritten) {
    auto f = MakeFont(13, 0, 400, "Tahoma");
    WGlyph* g = f->GetChar('A');
    ASSERT_NE(g, nullptr);
    // Rewrite the record: one full pixel, one half pixel, the rest clear.
    std::fill(g->coverage, g->coverage + g->w * g->h, 0);
    g->coverage[1 * g->w + 2] = 16;
    g->coverage[3 * g->w + 1] = 8;
    WChar ch(*f, 'A', 0xF800);
    EXPECT_EQ(ch.Glyph(), g);
    WCanvas c(16, 16);
    c.SetPos(4, 5);
    c.Draw(ch, 1);
    int x0 = 4 + g->left, y0 = 5 + g->top;
    EXPECT_EQ(c.PixelAt(x0 + 2, y0 + 1), 0xF800);
    EXPECT_EQ(c.RemainingAt(x0 + 2, y0 + 1), 0);
    EXPECT_NEAR(c.RemainingAt(x0 + 1, y0 + 3), 127, 1);
    int touched = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) touched += c.RemainingAt(x, y) != 255;
    EXPECT_EQ(touched, 2);
    EXPECT_EQ(f->RenderCount(), 1u);  // the WChar used the rewritten record
}

TEST_F(FontFiles, GlyphDrawnInModeOneColoursTheCoveredPixels) {
    auto f = MakeFont(16, 0, 400, "Tahoma");
    WChar ch;
    ASSERT_TRUE(ch.Create(f.get(), 'H', 0x07E0));
    const WGlyph* g = ch.Glyph();
    WCanvas c(24, 24);
    c.SetPos(3, 2);
    c.Draw(ch, 1);
    int full = 0;
    for (int r = 0; r < g->h; ++r)
        for (int col = 0; col < g->w; ++col) {
            int x = 3 + g->left + col, y = 2 + g->top + r;
            uint8_t v = g->coverage[r * g->w + col];
            if (v == 0) {
                EXPECT_EQ(c.RemainingAt(x, y), 255);
            }
            if (v >= 16) {
                EXPECT_EQ(c.PixelAt(x, y), 0x07E0);
                EXPECT_EQ(c.RemainingAt(x, y), 0);
                ++full;
            }
            if (v > 0 && v < 16) {
                EXPECT_GT(c.RemainingAt(x, y), 0);
            }
        }
    EXPECT_GT(full, 10);
    // Mode 0 (faded and outline glyphs) composes the coverage the same way.
    WCanvas c0(24, 24);
    c0.SetPos(3, 2);
    c0.Draw(ch, 0);
    EXPECT_EQ(std::vector<uint8_t>(c0.Remaining(), c0.Remaining() + 24 * 24),
              std::vector<uint8_t>(c.Remaining(), c.Remaining() + 24 * 24));
    // Mode 3 scales by the user data: 0 draws nothing.
    WCanvas c2(24, 24);
    ch.SetUserData(0);
    c2.Draw(ch, 3);
    EXPECT_EQ(c2.RemainingAt(3 + 2, 2 + g->h / 2), 255);
    // Drawing past the canvas edges clips.
    WCanvas c3(4, 4);
    c3.SetPos(-3, -5);
    c3.Draw(ch, 1);
    c3.SetPos(2, 2);
    c3.Draw(ch, 1);
}

// A glyph drawn at a position near the ends of the int range clips to nothing;
// its offsets and the canvas size are added without leaving the range.
TEST(GlyphRecord, PositionsAtTheEndsOfTheIntRangeClip) {
    WGlyph g;
    g.w = 3;
    g.h = 3;
    g.left = -2;
    g.top = -2;
    g.store.assign(9, WFont::kCoverageMax);
    g.coverage = g.store.data();
    WCanvas c(8, 8);
    for (int x : {INT_MIN, INT_MIN + 1, INT_MAX, INT_MAX - 1})
        for (int y : {INT_MIN, 3, INT_MAX}) DrawGlyphRecord(c, g, x, y, 0xFFFF, 255);
    DrawGlyphRecord(c, g, 3, INT_MIN + 1, 0xFFFF, 255);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) EXPECT_EQ(c.RemainingAt(x, y), 255) << x << "," << y;
    DrawGlyphRecord(c, g, 3, 3, 0xFFFF, 255);  // inside: drawn at (1..3, 1..3)
    EXPECT_EQ(c.RemainingAt(1, 1), 0);
    EXPECT_EQ(c.RemainingAt(3, 3), 0);
    EXPECT_EQ(c.RemainingAt(4, 4), 255);
}

TEST_F(FontFiles, DrawWritesTheTextAtThePosition) {
    auto f = MakeFont(13, 0, 400, "Tahoma");
    WCanvas c(120, 20);
    c.SetPos(5, 3);
    std::string text = "Hi 中\n!";
    int w = f->Draw(c, text.c_str(), 0xFFFFFF, 1);
    EXPECT_EQ(w, f->GetChar('H')->advance + f->GetChar('i')->advance + f->GetChar(' ')->advance +
                     f->GetChar(kZhong)->advance + f->GetChar('!')->advance);
    EXPECT_EQ(f->GetChar('\n')->advance, 0);
    EXPECT_EQ(c.PosX(), 5);
    int touched = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 120; ++x)
            if (c.RemainingAt(x, y) != 255) {
                ++touched;
                EXPECT_GE(x, 5);
                EXPECT_LT(x, 5 + w + 1);
            }
    EXPECT_GT(touched, 20);
    EXPECT_EQ(f->Draw(c, nullptr, 0, 1), 0);
    // Broken UTF-8 draws replacement glyphs and stops at the end of the text.
    EXPECT_GT(f->Draw(c, "\xe4\xb8", 0, 1), 0);
}

// The Chinese face's own bitmaps (12 to 16 pixels) give a comma the whole cell
// of a digit; a grouped number still reads as one: "1,234", not "1, 234". The
// blank columns on either side of the comma's ink, drawn between two digits,
// stay as narrow as a letter's spacing, in every bitmap size, plain and bold.
TEST_F(FontFiles, ACommaBetweenDigitsOfTheCjkFaceTakesNoWideGap) {
    for (int weight : {400, 700})
        for (int h = 12; h <= 16; ++h) {
            SCOPED_TRACE("height " + std::to_string(h) + " weight " + std::to_string(weight));
            auto f = MakeFont(h, 0, weight, "隶书");
            WCanvas c(80, 24);
            c.SetPos(2, 2);
            f->Draw(c, "1,2", 0xFFFFFF, 1);
            // Inked columns, then the runs of blank columns between the three marks.
            std::vector<bool> inked(80, false);
            for (int y = 0; y < 24; ++y)
                for (int x = 0; x < 80; ++x)
                    if (c.RemainingAt(x, y) != 255) inked[size_t(x)] = true;
            std::vector<int> gaps;
            int x = 0;
            while (x < 80 && !inked[size_t(x)]) ++x;
            for (int blank = 0; x < 80; ++x) {
                if (inked[size_t(x)]) {
                    if (blank > 0) gaps.push_back(blank);
                    blank = 0;
                } else {
                    ++blank;
                }
            }
            ASSERT_EQ(gaps.size(), 2u);
            EXPECT_LE(gaps[0], 3);
            EXPECT_LE(gaps[1], 3);
            EXPECT_GE(gaps[1], 1);
        }
}

TEST_F(FontFiles, WiderRecordsAndTheSortedGlyphTable) {
    auto font = MakeFont(13, 0, 400, "Tahoma");
    auto outline = MakeFont(13, 0, 400, "Tahoma");
    EXPECT_EQ(outline->outline_coverage, 16);
    EXPECT_EQ(FindGlyph('B', *outline), -1);
    WGlyph* src = font->GetChar('B');
    WGlyph* wide = outline->GetWiderChar('B');
    ASSERT_NE(wide, nullptr);
    EXPECT_EQ(wide->w, src->w + 2);
    EXPECT_EQ(wide->h, src->h + 2);
    EXPECT_EQ(wide->left, src->left - 1);
    EXPECT_EQ(wide->top, src->top - 1);
    for (int r = 0; r < src->h; ++r)
        for (int col = 0; col < src->w; ++col)
            ASSERT_EQ(wide->coverage[(r + 1) * wide->w + col + 1], src->coverage[r * src->w + col]);
    // The outline font now finds it, and glyphs made from it use the wider record.
    EXPECT_EQ(FindGlyph('B', *outline), 0);
    EXPECT_EQ(outline->GetWiderChar('B'), wide);
    WChar ch(*outline, 'B', 0);
    EXPECT_EQ(ch.GetW(), src->w + 2);
    // The table stays sorted by code (unsigned) whatever the order of lookups.
    for (uint32_t code : {0x4E2Du, uint32_t('z'), uint32_t('A'), 0x10FFFFu, uint32_t(' ')}) outline->GetChar(code);
    ASSERT_EQ(outline->GlyphCount(), 6);
    for (int i = 1; i < outline->GlyphCount(); ++i)
        EXPECT_LT(outline->GlyphTable()[i - 1].code, outline->GlyphTable()[i].code);
    EXPECT_EQ(FindGlyph('A', *outline), 1);
    EXPECT_EQ(FindGlyph('a', *outline), -1 - 3);
    EXPECT_EQ(FindGlyph(0xFFFFFFFFu, *outline), -1 - 6);
}

TEST_F(FontFiles, StampCountersMarkGenerationsAndGuideEviction) {
    auto f = MakeFont(12, 0, 400, "Tahoma", 16);
    ASSERT_EQ(f->CacheSize(), 16);
    EXPECT_EQ(f->cache_stamp, 0u);
    EXPECT_EQ(f->cache_clock, 0u);
    auto used = [&](uint32_t code) { return f->GlyphTable()[FindGlyph(code, *f)].used; };

    // First text: the drawer advances the stamp; lookups mark generation 1.
    f->cache_stamp = f->cache_clock + 1;
    std::vector<WGlyph*> first;
    for (uint32_t c = 'a'; c < 'a' + 16; ++c) first.push_back(f->GetChar(c));
    EXPECT_EQ(f->cache_clock, 1u);
    EXPECT_EQ(used('a'), 1u);

    // Second text touches half of them.
    f->cache_stamp = f->cache_clock + 1;
    for (uint32_t c = 'a'; c < 'a' + 8; ++c) EXPECT_EQ(f->GetChar(c), first[c - 'a']);
    EXPECT_EQ(used('a'), 2u);
    EXPECT_EQ(used('i'), 1u);
    // A list resets the stamp to 0: lookups then mark the newest generation.
    f->cache_stamp = 0;
    f->GetChar('p');
    EXPECT_EQ(used('p'), 2u);
    EXPECT_EQ(f->cache_clock, 2u);

    // New glyphs of a third text take the slots of generation 1 only.
    f->cache_stamp = f->cache_clock + 1;
    for (uint32_t c = 'A'; c < 'A' + 7; ++c) f->GetChar(c);
    EXPECT_EQ(f->GlyphCount(), 16);
    for (uint32_t c = 'a'; c < 'a' + 8; ++c) EXPECT_GE(FindGlyph(c, *f), 0) << char(c);
    EXPECT_GE(FindGlyph('p', *f), 0);
    int left = 0;
    for (uint32_t c = 'i'; c < 'p'; ++c) left += FindGlyph(c, *f) >= 0;
    EXPECT_EQ(left, 0);
    // Glyphs of the current text are not evicted while older ones remain.
    for (uint32_t c = 'A'; c < 'A' + 7; ++c) EXPECT_GE(FindGlyph(c, *f), 0);
}

TEST_F(FontFiles, CacheIsBoundedAndAGlyphSurvivesEviction) {
    auto f = MakeFont(13, 0, 400, "Tahoma", 16);
    WChar keep(*f, 'Q', 0xFFFF);
    std::vector<uint8_t> before(keep.Glyph()->coverage, keep.Glyph()->coverage + keep.GetW() * keep.GetH());
    for (uint32_t c = 0x4E00; c < 0x4E00 + 100; ++c) {
        f->cache_stamp = f->cache_clock + 1;
        WChar ch(*f, c, 0xFFFF);
        EXPECT_TRUE(ch.IsValid());
    }
    EXPECT_EQ(f->GlyphCount(), 16);
    EXPECT_LT(FindGlyph('Q', *f), 0);
    // The old WChar draws 'Q' again, not whatever took its slot.
    WCanvas a(20, 20), b(20, 20);
    a.Draw(keep, 1);
    WChar fresh(*f, 'Q', 0xFFFF);
    b.Draw(fresh, 1);
    EXPECT_EQ(std::vector<uint8_t>(a.Remaining(), a.Remaining() + 400),
              std::vector<uint8_t>(b.Remaining(), b.Remaining() + 400));
    EXPECT_EQ(std::vector<uint8_t>(fresh.Glyph()->coverage, fresh.Glyph()->coverage + fresh.GetW() * fresh.GetH()),
              before);
    // Looking up a cached glyph renders nothing.
    uint64_t renders = f->RenderCount();
    for (int i = 0; i < 10; ++i) WChar again(*f, 'Q', 0);
    EXPECT_EQ(f->RenderCount(), renders);
}

// The records filled since a mark are given back; those filled before, and the
// records of other fonts, stay. A glyph given back draws as before once drawn
// again (made anew), also through a WChar that held the old record, and the
// slots given back serve new glyphs before anything is evicted.
TEST_F(FontFiles, RecordsFilledSinceAMarkAreGivenBackAndMadeAgainWhenDrawn) {
    auto f = MakeFont(13, 0, 400, "Tahoma", 16);
    auto other = MakeFont(14, 0, 400, "Tahoma");
    WCanvas scratch(200, 20);
    f->Draw(scratch, "AbcdeF", 0xFFFFFF);  // six records before the mark
    WChar early(*f, 'A', 0xFFFF);
    const WGlyph* earlyRecord = early.Glyph();
    const uint32_t mark = WFont::GlyphMark();
    WChar late(*f, 'Z', 0xF800);
    const std::string lateText = "xy\xe4\xb8\xad";  // x, y and a CJK glyph of the fallback face
    f->Draw(scratch, lateText.c_str(), 0xFFFFFF);
    WChar otherLate(*other, 'Z', 0xF800);
    auto drawn = [](const WChar& ch) {
        WCanvas c(24, 24);
        c.SetPos(4, 3);
        c.Draw(ch, 1);
        return std::vector<uint8_t>(c.Remaining(), c.Remaining() + 24 * 24);
    };
    auto text = [&](const char* t) {
        WCanvas c(120, 24);
        c.SetPos(2, 3);
        f->Draw(c, t, 0xFFFFFF);
        return std::vector<uint16_t>(c.Pixels(), c.Pixels() + 120 * 24);
    };
    const auto lateBefore = drawn(late);
    const auto textBefore = text(lateText.c_str());
    const int lateW = late.GetW(), lateH = late.GetH();

    EXPECT_EQ(f->ReleaseGlyphsSince(mark), 4);  // Z, x, y, the CJK glyph
    EXPECT_EQ(f->GlyphCount(), 6);
    EXPECT_EQ(f->FindChar('Z'), nullptr);
    EXPECT_EQ(f->FindChar(kZhong), nullptr);
    EXPECT_NE(f->FindChar('A'), nullptr);
    EXPECT_EQ(other->GlyphCount(), 1);          // another font's records stay
    EXPECT_EQ(f->ReleaseGlyphsSince(mark), 0);  // nothing is given back twice
    // The record itself stays where it was, its bytes freed and its size kept.
    EXPECT_EQ(late.Glyph()->coverage, nullptr);
    EXPECT_EQ(late.GetW(), lateW);
    EXPECT_EQ(late.GetH(), lateH);

    // Drawn again: made anew, the same pixels.
    const uint64_t renders = f->RenderCount();
    EXPECT_EQ(drawn(late), lateBefore);
    EXPECT_EQ(text(lateText.c_str()), textBefore);
    EXPECT_EQ(f->RenderCount(), renders + 4);
    // The older record was neither given back nor made again.
    EXPECT_EQ(f->GetCharForDraw('A'), earlyRecord);
    EXPECT_NE(earlyRecord->coverage, nullptr);
    EXPECT_EQ(drawn(early), drawn(WChar(*f, 'A', 0xFFFF)));
    EXPECT_EQ(f->RenderCount(), renders + 4);

    // Six more in the cache of 16 that holds ten, given back: six new glyphs
    // take their slots, and nothing made before is evicted.
    const uint32_t mark2 = WFont::GlyphMark();
    for (uint32_t c = 0x4E00; c < 0x4E00 + 6; ++c) f->GetCharForDraw(c);
    ASSERT_EQ(f->GlyphCount(), 16);
    EXPECT_EQ(f->ReleaseGlyphsSince(mark2), 6);
    for (uint32_t c = 0x5000; c < 0x5000 + 6; ++c) f->GetCharForDraw(c);
    EXPECT_EQ(f->GlyphCount(), 16);
    for (uint32_t c : {uint32_t('A'), uint32_t('b'), uint32_t('F'), uint32_t('Z'), kZhong})
        EXPECT_NE(f->FindChar(c), nullptr) << c;
}

// A font whose records are all given back gives back its faces' sizes too:
// drawn again, its text (Latin face and CJK fallback) is as before and as a
// fresh font's of the same description.
TEST_F(FontFiles, AFontGivenBackWholeDrawsAsBeforeAndAsAFreshOne) {
    struct Case {
        int height, width, weight;
        const char* face;
    } cases[] = {
        {13, 0, 400, "Tahoma"},
        {-16, 0, 700, "Tahoma"},
        {12, 5, 400, "Tahoma"},
        {14, 0, 400, "SimSun"},
    };
    const std::string sample = "Ab 19,Wg \xe4\xb8\xad\xe6\x96\x87";
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.face << " " << c.height << " x " << c.width);
        const uint32_t mark = WFont::GlyphMark();
        auto f = MakeFont(c.height, c.width, c.weight, c.face);
        auto text = [&](WFont& font) {
            WCanvas canvas(200, 40);
            canvas.SetPos(2, 3);
            font.Draw(canvas, sample.c_str(), 0xFFFFFF);
            return std::vector<uint16_t>(canvas.Pixels(), canvas.Pixels() + 200 * 40);
        };
        const auto before = text(*f);
        EXPECT_GT(f->ReleaseGlyphsSince(mark), 0);
        EXPECT_EQ(f->GlyphCount(), 0);
        EXPECT_EQ(text(*f), before);
        auto fresh = MakeFont(c.height, c.width, c.weight, c.face);
        EXPECT_EQ(text(*fresh), before);
    }
}

TEST_F(FontFiles, LookupsFindTheirOwnRecordThroughEvictionsAndSharedHints) {
    // Codes 256 apart share a lookup hint; a small cache moves and evicts entries
    // all the time. Every lookup must still give the record of its own code, and
    // a cached one without rendering it again.
    auto f = MakeFont(13, 0, 400, "Tahoma", 16);
    const uint32_t codes[] = {'a', 'a' + 256, 'a' + 512, 'b', 0x4E00 + 'a', 'c', 0x4E00 + 'b'};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        f->cache_stamp = f->cache_clock + 1;
        for (uint32_t c : codes) {
            const WGlyph* g = f->GetCharForDraw(c);
            ASSERT_NE(g, nullptr);
            ASSERT_EQ(g->code, c);
            const uint64_t renders = f->RenderCount();
            ASSERT_EQ(f->GetCharForDraw(c), g);
            ASSERT_EQ(f->RenderCount(), renders);
        }
        // fresh codes push older entries out and shift the table
        for (uint32_t k = 0; k < 12; ++k) f->GetCharForDraw(0x5000 + uint32_t(round) * 12 + k);
    }
}

TEST_F(FontFiles, UnderlineAndStrikeOutAreDrawnIntoTheCell) {
    FontHandle plain(CreateFontA(16, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma"));
    FontHandle under(CreateFontA(16, 0, 0, 0, 400, 0, 1, 1, 1, 0, 0, 2, 0, "Tahoma"));
    WFont a, b;
    ASSERT_TRUE(a.Create(plain.get()));
    ASSERT_TRUE(b.Create(under.get()));
    EXPECT_EQ(Ink(*a.GetChar(' ')), 0);
    EXPECT_GE(Ink(*b.GetChar(' ')), 2 * 16 * b.GetChar(' ')->advance);
}

class FontDirectory : public ::testing::Test {
protected:
    void SetUp() override { dir_ = tmp_.path(); }
    void TearDown() override { SetFontDirectory(nullptr); }
    TempDir tmp_{"vd-fonts"};
    std::filesystem::path dir_;
};

TEST_F(FontDirectory, MissingFontFilesGiveAFontThatDrawsNothing) {
    SetFontDirectory(dir_.c_str());  // empty folder
    for (const char* face : {"Tahoma", "宋体"}) {
        auto f = MakeFont(13, 0, 400, face);
        EXPECT_TRUE(f->IsValid());
        EXPECT_FALSE(f->HasFace());
        EXPECT_EQ(f->GetHeight(), 13);
        WGlyph* g = f->GetChar('A');
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->h, 13);
        EXPECT_GT(g->advance, 0);
        EXPECT_EQ(Ink(*g), 0);
        EXPECT_EQ(f->GetChar(kZhong)->advance, 13);
        WCanvas c(40, 20);
        EXPECT_GT(f->Draw(c, "Ab中", 0xFFFFFF, 1), 0);
        for (int i = 0; i < 40 * 20; ++i) ASSERT_EQ(c.Remaining()[i], 255);
        WGlyph* wide = f->GetWiderChar('A');
        EXPECT_EQ(wide->h, 15);
    }
}

TEST_F(FontDirectory, CjkFontServesAloneWhenTheLatinFileIsMissing) {
    std::string wqy = FontFacePath(FallbackFontFace());
    if (!std::filesystem::exists(wqy)) GTEST_SKIP() << "CJK font not installed";
    std::filesystem::create_symlink(wqy, dir_ / FallbackFontFace().file);
    SetFontDirectory(dir_.c_str());
    auto f = MakeFont(13, 0, 400, "Tahoma");
    EXPECT_TRUE(f->HasFace());
    EXPECT_GT(Ink(*f->GetChar('A')), 0);
    EXPECT_GT(Ink(*f->GetChar(kZhong)), 0);
    EXPECT_EQ(f->GetChar(kZhong)->h, 13);
}

}  // namespace
