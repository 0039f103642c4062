// Glyph table search, column wrapping, grouped numbers, the nine-piece frame
// and the outlined text.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "PictureWriter.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/PictureFixtures.h"
#include "support/TestFonts.h"
#include "ui/TcbImage.h"
#include "ui/TextLayout.h"

using namespace picture_test;

namespace {

using test_fonts::FontsInstalled;
using test_fonts::MakeFont;

// Lines of a wrapped text.
std::vector<std::string> Lines(const char* text) {
    std::vector<std::string> out;
    std::string cur;
    for (const char* p = text; *p; ++p) {
        if (*p == '\n') {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += *p;
        }
    }
    out.push_back(cur);
    return out;
}

std::string Repeat(const char* s, int n) {
    std::string r;
    for (int i = 0; i < n; ++i) r += s;
    return r;
}

// True when the bytes form whole UTF-8 characters.
bool WholeUtf8(const std::string& s) {
    for (size_t i = 0; i < s.size();) {
        const unsigned char b = static_cast<unsigned char>(s[i]);
        size_t n = b < 0x80 ? 1 : (b & 0xE0) == 0xC0 ? 2 : (b & 0xF0) == 0xE0 ? 3 : (b & 0xF8) == 0xF0 ? 4 : 0;
        if (n == 0 || i + n > s.size()) return false;
        for (size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

}  // namespace

// ---------------------------------------------------------------- FindGlyph

TEST(TextLayoutTest, FindGlyphBisection) {
    EXPECT_EQ(FindGlyph(5, nullptr, 0), -1);
    const WGlyphEntry table[] = {{10, 0, 0}, {20, 1, 0}, {30, 2, 0}, {0x80000000u, 3, 0}};
    const struct {
        uint32_t code;
        int result;
    } cases[] = {{10, 0}, {20, 1}, {30, 2}, {0x80000000u, 3}, {5, -1}, {25, -3}, {40, -4}, {0xFFFFFFFFu, -5}};
    for (const auto& c : cases) EXPECT_EQ(FindGlyph(c.code, table, 4), c.result) << c.code;
    EXPECT_EQ(FindGlyph(99, table, 3), -4);  // larger than all n codes: -1 - n
}

TEST(TextLayoutTest, FindGlyphOverAFontTable) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    auto font = MakeFont(13);
    EXPECT_EQ(FindGlyph('b', *font), -1);
    font->GetChar('b');
    font->GetChar('d');
    font->GetChar(0x4E2D);
    EXPECT_EQ(FindGlyph('b', *font), 0);
    EXPECT_EQ(FindGlyph('d', *font), 1);
    EXPECT_EQ(FindGlyph(0x4E2D, *font), 2);
    EXPECT_EQ(FindGlyph('c', *font), -2);
}

// ---------------------------------------------------------------- wrapping

TEST(TextLayoutTest, WrapCutsAPageWithAnEllipsis) {
    const std::string text(200, 'a');
    char dst[200];
    const char* rest = WrapTextByColumns(dst, sizeof dst, text.c_str(), 24, 5);
    // Latin lines break one position after the limit: 25, then 24 a line.
    const auto lines = Lines(dst);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], std::string(25, 'a'));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(lines[size_t(i)], std::string(24, 'a'));
    EXPECT_EQ(lines[4], std::string(23, 'a') + "...");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest - text.c_str(), 121);
}

TEST(TextLayoutTest, WrapNeverSplitsAWideCharacter) {
    const std::string text = Repeat("中", 30);
    char dst[200];
    EXPECT_EQ(WrapTextByColumns(dst, sizeof dst, text.c_str(), 24, 0), nullptr);
    const auto lines = Lines(dst);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], Repeat("中", 12));  // a wide line breaks when it reaches the limit
    EXPECT_EQ(lines[1], Repeat("中", 12));
    EXPECT_EQ(lines[2], Repeat("中", 6));

    const char* rest = WrapTextByColumns(dst, sizeof dst, text.c_str(), 24, 2);
    const auto cut = Lines(dst);
    ASSERT_EQ(cut.size(), 2u);
    EXPECT_EQ(cut[1], Repeat("中", 11) + "...");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest - text.c_str(), 24 * 3);

    // Mixed text at odd columns: every line is whole characters.
    const std::string mixed = "a中b文c字" + Repeat("x中", 20);
    for (int cols = 1; cols < 12; ++cols)
        for (int maxLines : {0, 2, 3}) {
            char out[300];
            WrapTextByColumns(out, sizeof out, mixed.c_str(), cols, maxLines);
            for (const auto& line : Lines(out)) EXPECT_TRUE(WholeUtf8(line)) << cols << " " << maxLines;
        }
}

TEST(TextLayoutTest, WrapEscapesTakeNoColumns) {
    const std::string text = "\x1bR" + std::string(30, 'a');
    char dst[100];
    EXPECT_EQ(WrapTextByColumns(dst, sizeof dst, text.c_str(), 24, 0), nullptr);
    const auto lines = Lines(dst);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "\x1bR" + std::string(25, 'a'));
    EXPECT_EQ(lines[1], std::string(5, 'a'));

    const std::string bright = "\x1b[1;32m" + std::string(30, 'a');
    WrapTextByColumns(dst, sizeof dst, bright.c_str(), 24, 0);
    EXPECT_EQ(Lines(dst)[0], "\x1b[1;32m" + std::string(25, 'a'));
}

TEST(TextLayoutTest, WrapLineFeedsStartFreshLinesAndCount) {
    const std::string text = "ab\n" + std::string(30, 'c');
    char dst[100];
    WrapTextByColumns(dst, sizeof dst, text.c_str(), 10, 0);
    const auto lines = Lines(dst);
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0], "ab");
    EXPECT_EQ(lines[1], std::string(11, 'c'));
    EXPECT_EQ(lines[2], std::string(10, 'c'));
    EXPECT_EQ(lines[3], std::string(9, 'c'));

    const char* src = "a\nb\nc";
    const char* rest = WrapTextByColumns(dst, sizeof dst, src, 10, 2);
    EXPECT_STREQ(dst, "a\nb...");
    EXPECT_STREQ(rest, "c");
}

TEST(TextLayoutTest, WrapLeavesRoomForTheTerminator) {
    // A full destination returns the rest instead of writing past it.
    char dst[8];
    std::memset(dst, 'x', sizeof dst);
    const char* text = "abcdefghijkl";
    const char* rest = WrapTextByColumns(dst, sizeof dst, text, 100, 0);
    EXPECT_STREQ(dst, "abcdefg");
    EXPECT_EQ(rest, text + 7);

    // A wide character needs all its bytes plus the terminator.
    const std::string wide = Repeat("中", 3);
    rest = WrapTextByColumns(dst, sizeof dst, wide.c_str(), 100, 0);
    EXPECT_EQ(std::string(dst), Repeat("中", 2));
    EXPECT_EQ(rest, wide.c_str() + 6);
    for (int size = 1; size < 8; ++size) {
        char small[8];
        std::memset(small, 'x', sizeof small);
        WrapTextByColumns(small, size, wide.c_str(), 2, 3);
        EXPECT_EQ(small[size - 1], 0) << size;
        EXPECT_TRUE(WholeUtf8(small)) << size;
        EXPECT_EQ(small[size], size < 8 ? 'x' : small[size]) << size;
    }
}

TEST(TextLayoutTest, WrapEmptyAndNull) {
    char dst[16] = "zzz";
    EXPECT_EQ(WrapTextByColumns(dst, sizeof dst, "", 10, 0), nullptr);
    EXPECT_STREQ(dst, "");
    EXPECT_EQ(WrapTextByColumns(dst, sizeof dst, nullptr, 10, 0), nullptr);
    const char* text = "abc";
    EXPECT_EQ(WrapTextByColumns(nullptr, 10, text, 10, 0), text);
    EXPECT_EQ(WrapTextByColumns(dst, 0, text, 10, 0), text);
    EXPECT_EQ(WrapTextByColumns(dst, sizeof dst, text, 0, 0), nullptr);  // columns below 1 act as 1
}

// ---------------------------------------------------------------- numbers

TEST(TextLayoutTest, FormatNumberGroupedTable) {
    const struct {
        int value, size, group;
        char sep;
        const char* expect;
    } cases[] = {
        {1000, 100, 3, ',', "1,000"},
        {999, 100, 3, ',', "999"},
        {0, 100, 3, ',', "0"},
        {-123, 100, 3, ',', "-,123"},
        {-1234, 100, 3, ',', "-1,234"},
        {1234567, 100, 3, ',', "1,234,567"},
        {INT_MIN, 100, 3, ',', "-2,147,483,648"},
        {12345678, 100, 4, '.', "1234.5678"},
        {1000, 4, 3, ',', "1,0"},  // cut, still terminated
        {1000, 100, 0, ',', "1000"},
    };
    for (const auto& c : cases) {
        char dst[100];
        std::memset(dst, 'x', sizeof dst);
        EXPECT_EQ(FormatNumberGrouped(c.value, dst, c.size, c.group, c.sep), dst);
        EXPECT_STREQ(dst, c.expect) << c.value;
    }
    EXPECT_EQ(FormatNumberGrouped(5, nullptr, 100, 3, ','), nullptr);
}

// ---------------------------------------------------------------- frame

namespace {

// Nine opaque pictures of one colour each: corners 8 x 8, top and bottom
// edges 32 x 8, left and right edges 8 x 32, centre 32 x 32.
constexpr uint32_t kPieceColours[9] = {0xF80000, 0x00FC00, 0x0000F8, 0xF8F800, 0xF800F8,
                                       0x00F8F8, 0x800000, 0x008000, 0x000080};

MemoryPack::Members FramePictures() {
    const int sizes[9][2] = {{8, 8}, {32, 8}, {8, 8}, {8, 32}, {32, 32}, {8, 32}, {8, 8}, {32, 8}, {8, 8}};
    MemoryPack::Members m;
    for (int i = 0; i < 9; ++i) {
        RgbaImage img(sizes[i][0], sizes[i][1]);
        img.Fill(kPieceColours[i]);
        m["frame/" + std::to_string(i) + ".tcb"] = BuildTcb(img);
    }
    return m;
}

}  // namespace

TEST(TextLayoutTest, TiledFrameRoundsUpToWholeTiles) {
    MemoryPack pack(FramePictures());
    TcbImage set[9];
    for (int i = 0; i < 9; ++i) ASSERT_EQ(set[i].Load(("frame/" + std::to_string(i) + ".tcb").c_str()), 0);

    WCanvas canvas(300, 140);
    int w = 210, h = 82;
    const int x = 10, y = 5;
    DrawTiledFrame(canvas, x, y, w, h, set);
    EXPECT_EQ(w, 240);  // (210 - 16 + 31) / 32 = 7 columns
    EXPECT_EQ(h, 112);  // (82 - 16 + 31) / 32 = 3 rows
    auto at = [&](int px, int py) { return PixelToRgb(canvas.PixelAt(px, py)) & 0xF8FCF8; };
    EXPECT_EQ(canvas.RemainingAt(x, y), 255);  // the left corners sit one pixel right
    EXPECT_EQ(at(x + 1, y), kPieceColours[0]);
    EXPECT_EQ(at(x + 9, y), kPieceColours[1]);
    EXPECT_EQ(at(x + 8 + 7 * 32 + 7, y), kPieceColours[2]);
    EXPECT_EQ(at(x, y + 8), kPieceColours[3]);
    EXPECT_EQ(at(x + 8, y + 8), kPieceColours[4]);
    EXPECT_EQ(at(x + 8 + 7 * 32 - 1, y + 8 + 3 * 32 - 1), kPieceColours[4]);
    EXPECT_EQ(at(x + 8 + 7 * 32, y + 8), kPieceColours[5]);
    EXPECT_EQ(at(x + 1, y + 8 + 96), kPieceColours[6]);
    EXPECT_EQ(at(x + 40, y + 8 + 96 + 7), kPieceColours[7]);
    EXPECT_EQ(at(x + 239, y + 111), kPieceColours[8]);
    EXPECT_EQ(canvas.RemainingAt(x + 240, y + 50), 255);  // nothing right of the frame

    // Smaller than the borders: corners and borders only.
    WCanvas small(60, 60);
    w = 5;
    h = -20;
    DrawTiledFrame(small, 0, 0, w, h, set);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
}

// ---------------------------------------------------------------- outline

namespace {

class OutlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        font = MakeFont(13);
        outline = MakeFont(13);
    }
    std::unique_ptr<WFont> font, outline;
};

}  // namespace

TEST_F(OutlineTest, OutlineCoversTheBlockAroundEveryInkedPixel) {
    // A glyph record rewritten to a known shape: a run of three at row 2 from
    // column 1, and a pixel at the right end of row 4 (its outline reaches past
    // the cell's end into the record's extra column).
    WGlyph* g = font->GetChar('x');
    ASSERT_NE(g, nullptr);
    const int W = g->w, H = g->h;
    ASSERT_GE(W, 4);
    ASSERT_GE(H, 6);
    std::memset(g->coverage, 0, size_t(W) * H);
    auto src = [&](int r, int c) -> uint8_t& { return g->coverage[r * W + c]; };
    src(2, 1) = src(2, 2) = src(2, 3) = 16;
    src(4, W - 1) = 9;

    outline->outline_coverage = 7;
    WCanvas canvas(60, 40);
    canvas.SetPos(9, 9);
    DrawGlyphOutline(canvas, *font, *outline, 'x', 0);

    const WGlyph* o = outline->FindChar('x');
    ASSERT_NE(o, nullptr);
    ASSERT_EQ(o->w, W + 2);
    ASSERT_EQ(o->h, H + 2);
    EXPECT_EQ(o->left, g->left);
    EXPECT_EQ(o->top, g->top);
    // Source (r, c) sits at (r + 1, c + 1): the outline is the three-by-three
    // block around each inked pixel, corners and the pixel itself included.
    std::vector<std::pair<int, int>> want;
    auto around = [&](int r, int c) {
        for (int br = r; br <= r + 2; ++br)
            for (int bc = c; bc <= c + 2; ++bc)
                if (std::find(want.begin(), want.end(), std::make_pair(br, bc)) == want.end()) want.push_back({br, bc});
    };
    for (int c = 1; c <= 3; ++c) around(2, c);  // the run
    around(4, W - 1);                           // the single pixel
    int set = 0;
    for (int r = 0; r < o->h; ++r)
        for (int c = 0; c < o->w; ++c) {
            const uint8_t v = o->coverage[r * o->w + c];
            if (!v) continue;
            ++set;
            EXPECT_EQ(v, 7);
            bool expected = false;
            for (auto [er, ec] : want) expected |= er == r && ec == c;
            EXPECT_TRUE(expected) << "unexpected outline pixel " << r << "," << c;
        }
    EXPECT_EQ(set, int(want.size()));

    // Drawn with its record placed one pixel up and left: the pixel left of the
    // run lands left of the run's first pixel.
    EXPECT_LT(canvas.RemainingAt(10 + g->left + 0, 10 + g->top + 2), 255);
    EXPECT_LT(canvas.RemainingAt(10 + g->left + 1, 10 + g->top + 2), 255);  // under the run's first pixel
    EXPECT_EQ(canvas.RemainingAt(10 + g->left - 1, 10 + g->top + 2), 255);  // two left of it stays clear

    // The second time the stored outline is used: nothing is rendered again.
    const uint64_t renders = outline->RenderCount();
    DrawGlyphOutline(canvas, *font, *outline, 'x', 0);
    EXPECT_EQ(outline->RenderCount(), renders);
    EXPECT_GE(FindGlyph('x', *outline), 0);

    outline->outline_coverage = 0;  // 0 stands for full coverage
    DrawGlyphOutline(canvas, *font, *outline, 'y', 0);
    const WGlyph* oy = outline->FindChar('y');
    int maxV = 0;
    for (int i = 0; i < oy->w * oy->h; ++i) maxV = std::max(maxV, int(oy->coverage[i]));
    EXPECT_EQ(maxV, 16);
}

TEST_F(OutlineTest, OutlinedTextUsesTheOutlineColourTable) {
    auto countColour = [](const WCanvas& c, uint16_t pixel) {
        int n = 0;
        for (int i = 0; i < c.GetW() * c.GetH(); ++i) n += c.Pixels()[i] == pixel && c.Remaining()[i] == 0;
        return n;
    };
    const uint16_t purple = RgbToPixel(0xA956CE);
    font = MakeFont(24);
    outline = MakeFont(24);
    WCanvas canvas(80, 30);
    DrawOutlinedText(canvas, *font, *outline,
                     "\x1b"
                     "eH",
                     5, 5, 0xFFFF);
    EXPECT_GT(countColour(canvas, purple), 5);
    EXPECT_EQ(countColour(canvas, 0xFFFF), 0);
    // The black outline surrounds the letter.
    EXPECT_GT(countColour(canvas, 0x0000), 5);

    WCanvas plain(80, 30);
    DrawOutlinedText(plain, *font, *outline, "\x1bNH\x1bQ", 5, 5, 0xFFFF);
    EXPECT_EQ(countColour(plain, purple), 0);
    EXPECT_GT(countColour(plain, 0xFFFF), 5);

    // Glyphs step by their width + 2.
    WCanvas two(80, 30);
    DrawOutlinedText(two, *font, *outline, "HH", 5, 5, 0xFFFF);
    const int step = font->GetChar('H')->advance + 2;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 80 - step; ++x)
            if (x >= 5 + step || x < 4)
                continue;
            else
                EXPECT_EQ(plain.Pixels()[y * 80 + x] == 0xFFFF && plain.Remaining()[y * 80 + x] == 0,
                          two.Pixels()[y * 80 + x + step] == 0xFFFF && two.Remaining()[y * 80 + x + step] == 0)
                    << x << "," << y;
}

namespace {

// A background that is not flat: a semi-covering pattern composed before the
// text (over it) and an opaque gradient after it (beneath it).
void Cover(WCanvas& c) {
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x)
            if ((x + 2 * y) % 3 == 0)
                c.Plot(x, y, uint16_t(0x07E0 ^ (x * 37 + y * 11)), unsigned((x * 29 + y * 53) % 256));
}
void Beneath(WCanvas& c) {
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x) c.Plot(x, y, uint16_t(x * 613 + y * 2111), 255);
}

// The canvas with the text drawn by `draw` over the background, as pixels and
// remaining shares.
template <class F>
std::vector<uint16_t> Framed(int w, int h, F draw, void (*cover)(WCanvas&) = Cover) {
    WCanvas c(w, h);
    cover(c);
    draw(c);
    const int px = c.PosX(), py = c.PosY();
    Beneath(c);
    std::vector<uint16_t> out(c.Pixels(), c.Pixels() + size_t(w) * size_t(h));
    for (int i = 0; i < w * h; ++i) out.push_back(c.Remaining()[i]);
    out.push_back(uint16_t(px));
    out.push_back(uint16_t(py));
    return out;
}

}  // namespace

TEST_F(OutlineTest, AKeptRunDrawsTheSamePixelsAsTheWalk) {
    const std::string longName = Repeat("W", OutlinedTextRun::kMaxGlyphs + 1);
    struct Case {
        const char* name;
        std::string text;
        uint16_t pixel;
        bool kept;
    } cases[] = {
        {"latin", "Name 123", 0xFFE0, true},
        {"escapes",
         "\x1b"
         "eAb\x1bQcd",
         0xF800, true},
        {"cjk", "\xE5\x90\x8D\xE5\xAD\x97 Li", 0x07FF, true},
        {"space", " ", 0xFFFF, true},
        {"empty", "", 0xFFFF, true},
        {"too many glyphs", longName, 0xFFFF, false},
    };
    const int W = 420, H = 40;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OutlinedTextRun run;
        const auto want =
            Framed(W, H, [&](WCanvas& c) { DrawOutlinedText(c, *font, *outline, k.text.c_str(), 3, 12, k.pixel); });
        // The first draw walks and keeps; the next ones draw what was kept,
        // also at another place.
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(Framed(W, H, [&](WCanvas& c) { run.Draw(c, *font, *outline, k.text.c_str(), 3, 12, k.pixel); }),
                      want)
                << "frame " << frame;
        EXPECT_EQ(run.Holds(*font, *outline, k.text.c_str(), k.pixel), k.kept);
        const auto moved =
            Framed(W, H, [&](WCanvas& c) { DrawOutlinedText(c, *font, *outline, k.text.c_str(), -4, 30, k.pixel); });
        EXPECT_EQ(Framed(W, H, [&](WCanvas& c) { run.Draw(c, *font, *outline, k.text.c_str(), -4, 30, k.pixel); }),
                  moved);
    }
}

// A kept run over a canvas open or covered but for a few partly covered pixels
// (where the run cannot be placed whole and is drawn record by record, or none
// under it, where it is placed whole) draws the walk's pixels, wherever those
// pixels lie: one, a few apart, in a row across, at the text's edge, in the
// columns past the canvas's groups of 8.
TEST_F(OutlineTest, AKeptRunOverAFewPartlyCoveredPixelsDrawsTheSamePixelsAsTheWalk) {
    constexpr int W = 203, H = 40;  // columns 200..202 lie past the groups of 8
    struct Case {
        const char* name;
        int x, y;  // where the text goes
        void (*cover)(WCanvas&);
    } cases[] = {
        {"one pixel", 20, 12, [](WCanvas& c) { c.Plot(31, 17, 0x07E0, 120); }},
        {"two far apart", 20, 12,
         [](WCanvas& c) {
             c.Plot(23, 14, 0x07E0, 60);
             c.Plot(70, 20, 0xF81F, 200);
         }},
        {"a row across, some of it covered", 20, 12,
         [](WCanvas& c) {
             for (int x = 0; x < c.GetW(); x += 5) c.Plot(x, 18, 0x001F, 90);
             for (int y = 0; y < c.GetH(); ++y) c.FillSpan(40, y, 9, 0xFFFF);
         }},
        {"past the groups", 160, 12, [](WCanvas& c) { c.Plot(201, 17, 0x07E0, 120); }},
        {"past the groups and on them", 158, 10,
         [](WCanvas& c) {
             c.Plot(201, 15, 0x07E0, 120);
             c.Plot(165, 16, 0xFFE0, 33);
         }},
        {"at the left edge", -3, 12, [](WCanvas& c) { c.Plot(1, 16, 0x07E0, 120); }},
        {"none under it", 20, 12, [](WCanvas& c) { c.Plot(150, 35, 0x07E0, 120); }},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        OutlinedTextRun run;
        const char* text = "Mog Wh 27";
        const auto want = Framed(
            W, H, [&](WCanvas& c) { DrawOutlinedText(c, *font, *outline, text, k.x, k.y, 0xFFE0); }, k.cover);
        for (int frame = 0; frame < 3; ++frame)
            EXPECT_EQ(Framed(
                          W, H, [&](WCanvas& c) { run.Draw(c, *font, *outline, text, k.x, k.y, 0xFFE0); }, k.cover),
                      want)
                << "frame " << frame;
        EXPECT_TRUE(run.Holds(*font, *outline, text, 0xFFE0));
    }
}

TEST_F(OutlineTest, AKeptRunIsMadeAnewWhenTextColourFontOrRecordsChange) {
    const int W = 200, H = 30;
    OutlinedTextRun run;
    auto same = [&](const char* text, uint16_t pixel) {
        const auto want = Framed(W, H, [&](WCanvas& c) { DrawOutlinedText(c, *font, *outline, text, 2, 8, pixel); });
        for (int frame = 0; frame < 2; ++frame)  // made, then drawn as kept
            EXPECT_EQ(Framed(W, H, [&](WCanvas& c) { run.Draw(c, *font, *outline, text, 2, 8, pixel); }), want) << text;
        EXPECT_TRUE(run.Holds(*font, *outline, text, pixel)) << text;
    };
    same("Anna", 0xFFFF);
    EXPECT_FALSE(run.Holds(*font, *outline, "Anne", 0xFFFF));
    same("Anne", 0xFFFF);
    same("Ann", 0xFFFF);
    EXPECT_FALSE(run.Holds(*font, *outline, "Ann", 0x001F));
    same("Ann", 0x001F);

    // The fonts made again at another size: the kept records are gone.
    font = MakeFont(16);
    outline = MakeFont(16);
    EXPECT_FALSE(run.Holds(*font, *outline, "Ann", 0x001F));
    same("Ann", 0x001F);

    // Records evicted from a small cache by other text: found out, made anew.
    HFONT desc = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    ASSERT_TRUE(font->Create(desc, 0, WFont::kMinCacheSize));
    DeleteObject(desc);
    same("Ann", 0x001F);
    WCanvas other(400, 20);
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        const char s[2] = {ch, 0};
        font->Draw(other, s, 0xFFFFFF);
    }
    EXPECT_FALSE(run.Holds(*font, *outline, "Ann", 0x001F));
    same("Ann", 0x001F);

    // Records given back (those filled since a mark): found out, made anew.
    const uint32_t mark = WFont::GlyphMark();
    same("Bob", 0x001F);
    EXPECT_GT(font->ReleaseGlyphsSince(mark), 0);
    EXPECT_GT(outline->ReleaseGlyphsSince(mark), 0);
    EXPECT_FALSE(run.Holds(*font, *outline, "Bob", 0x001F));
    same("Bob", 0x001F);

    run.Clear();
    EXPECT_FALSE(run.Holds(*font, *outline, "Ann", 0x001F));
}

TEST_F(OutlineTest, TheOutlineSurroundsEveryInkedPixel) {
    // Drawn over a white ground in white, every pixel beside a letter's ink
    // (the eight around it that hold no ink) is the outline's black, fully
    // covered, whatever the letter touches of its cell's edges.
    struct Case {
        int size;
        const char* letters;
    };
    const Case cases[] = {
        {13, "TAWgjlyQ7|"},
        {12, "T_Mf"},
        {16, "TAyla"},
        {24, "TWj"},
    };
    for (const Case& k : cases) {
        font = MakeFont(k.size);
        outline = MakeFont(k.size);
        for (const char* p = k.letters; *p; ++p) {
            const char text[2] = {*p, 0};
            const WGlyph* g = font->GetChar(uint32_t(uint8_t(*p)));
            ASSERT_NE(g, nullptr);
            const int W = g->w, H = g->h, x = 6, y = 6;
            WCanvas canvas(W + 12, H + 12);
            DrawOutlinedText(canvas, *font, *outline, text, x, y, 0xFFFF);
            canvas.Clear(0xFFFF);  // the ground, beneath everything drawn
            auto inked = [&](int r, int c) { return r >= 0 && c >= 0 && r < H && c < W && g->coverage[r * W + c]; };
            std::string picture;
            int holes = 0;
            for (int r = -1; r <= H; ++r) {
                for (int c = -1; c <= W; ++c) {
                    const int cx = x + g->left + c, cy = y + g->top + r;
                    const bool ink = inked(r, c);
                    bool beside = false;
                    for (int dr = -1; dr <= 1; ++dr)
                        for (int dc = -1; dc <= 1; ++dc) beside |= inked(r + dr, c + dc);
                    const bool black = canvas.Pixels()[cy * canvas.GetW() + cx] == 0;
                    const bool hole = beside && !ink && !black;
                    holes += hole;
                    picture += ink ? '#' : hole ? '!' : black ? 'o' : '.';
                }
                picture += '\n';
            }
            EXPECT_EQ(holes, 0) << "letter '" << *p << "' at size " << k.size << " ('!' lacks its outline):\n"
                                << picture;
        }
    }
}
