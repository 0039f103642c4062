// The notice banner: placement from its background picture, the kept text,
// the escape table, the layout of one and two lines, and the life of a notice
// (42 frames at full strength, 9 fading, hidden on the 51st).
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "PictureWriter.h"
#include "core/Charset.h"
#include "core/Config.h"
#include "engine/FontFaces.h"
#include "engine/WCanvas.h"
#include "engine/WEngine.h"
#include "engine/WFile.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "platform/MessageBox.h"
#include "support/DrawnGlyphs.h"
#include "support/PictureFixtures.h"
#include "support/UiFixture.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"

using namespace picture_test;

namespace {

constexpr const char* kPackName = "menu/notice.dat";
constexpr int kBackW = 372, kBackH = 48;
// Where a banner over that picture sits: x = (800 - w) / 2, y = h + (570 - h) / 2.
constexpr int kX0 = 214, kY0 = 309;
constexpr int kScreenW = 800, kScreenH = 600;

// Pinned glyph widths, so that the layout is exact.
constexpr int kA = 11;       // 'a'
constexpr int kI = 1;        // 'i'
constexpr int kBracket = 7;  // ']'
constexpr int kSpace = 4;    // ' '

struct Glyph {
    uint32_t code;
    int x, y;
    uint32_t colour;
};

bool HaveFonts() {
    return std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 700))) &&
           std::filesystem::exists(FontFacePath(FallbackFontFace()));
}

class NoticeBannerTest : public UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        pack = std::make_unique<MemoryPack>(
            kPackName, MemoryPack::Members{{"menu/notice/back.tcb", BuildTcb(MakeFrame(kBackW, kBackH, 7))}});
    }
    void TearDown() override {
        pack.reset();
        UiFixture::TearDown();
    }

    std::unique_ptr<NoticeBanner> MakeBanner() {
        auto b = std::make_unique<NoticeBanner>(nullptr, 1, 2, 3, 4);
        b->font.GetChar('a')->advance = kA;
        b->font.GetChar('i')->advance = kI;
        b->font.GetChar(']')->advance = kBracket;
        b->font.GetChar(' ')->advance = kSpace;
        return b;
    }

    // The glyphs placed one by one, then the background with the given alpha.
    static std::unique_ptr<WCanvas> Expected(NoticeBanner& b, const std::vector<Glyph>& glyphs, int alpha, int x0,
                                             int y0, int w = kScreenW, int h = kScreenH) {
        auto c = std::make_unique<WCanvas>(w, h);
        for (const Glyph& g : glyphs) {
            WChar ch(b.font, g.code, RgbToPixel(g.colour));
            c->SetPos(g.x, g.y);
            c->Draw(ch, 1);
        }
        b.back.sprite.SetUserData(alpha);
        c->SetPos(x0, y0);
        c->Draw(b.back.sprite, 3);
        return c;
    }

    static void ExpectSame(const WCanvas& got, const WCanvas& want, const std::string& what) {
        ASSERT_EQ(got.GetW(), want.GetW());
        const int n = got.GetW() * got.GetH();
        int diffs = 0, first = -1;
        for (int i = 0; i < n; ++i)
            if (got.Pixels()[i] != want.Pixels()[i] || got.Remaining()[i] != want.Remaining()[i]) {
                if (first < 0) first = i;
                ++diffs;
            }
        EXPECT_EQ(diffs, 0) << what << ": first difference at (" << first % got.GetW() << ", " << first / got.GetW()
                            << ")";
    }

    std::unique_ptr<MemoryPack> pack;
};

std::vector<Glyph> Row(uint32_t code, int n, int x, int y, int step, uint32_t colour = 0xFFFFFF) {
    std::vector<Glyph> v;
    for (int i = 0; i < n; ++i) v.push_back({code, x + i * step, y, colour});
    return v;
}

std::vector<Glyph> operator+(std::vector<Glyph> a, const std::vector<Glyph>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

TEST_F(NoticeBannerTest, PlacesItselfByTheBackgroundPicture) {
    EXPECT_EQ(WFile::DataFileRefCount(kPackName), 1);
    auto b = MakeBanner();
    EXPECT_EQ(WFile::DataFileRefCount(kPackName), 1);  // opened and closed again
    ASSERT_TRUE(b->back.HasPicture());
    EXPECT_EQ(b->geom.w, kBackW);
    EXPECT_EQ(b->geom.h, kBackH);
    EXPECT_EQ(b->geom.x, kX0);
    EXPECT_EQ(b->geom.y, kY0);
    EXPECT_EQ(b->geom.dirty, 1);
    EXPECT_EQ(b->shown, 0);
    EXPECT_EQ(b->life, 255);
    EXPECT_TRUE(b->text.empty());
    ASSERT_NE(b->gdi_font, nullptr);
    EXPECT_STREQ(b->gdi_font->face, "Tahoma");
    EXPECT_EQ(b->gdi_font->height, 14);
    EXPECT_EQ(b->gdi_font->weight, 700);
    EXPECT_TRUE(b->font.IsValid());
}

TEST_F(NoticeBannerTest, WithoutItsPictureItStillWorks) {
    pack.reset();
    NoticeBanner b;
    EXPECT_FALSE(b.back.HasPicture());
    EXPECT_EQ(b.geom.w, 0);
    EXPECT_EQ(b.geom.h, 0);
    EXPECT_EQ(b.geom.x, 400);
    EXPECT_EQ(b.geom.y, 285);
    b.Show("no picture");
    WCanvas canvas(kScreenW, kScreenH);
    for (int i = 0; i < 51; ++i) EXPECT_EQ(b.Draw(&canvas), 0);
    EXPECT_FALSE(b.IsShown());
    EXPECT_EQ(b.Draw(nullptr), 0);
}

TEST_F(NoticeBannerTest, Big5ModeTakesTheBig5FaceAndConvertsTheTextOnce) {
    CharsetTable table(dir());
    const uint8_t lead = 0xD2, trail = 0xBB;  // converts to A4 40
    table.gbk_to_big5[size_t((lead - 0x81) * CharsetTable::kTrails + (trail - 0x40))] = 0x40A4;
    g_charsetTable = &table;
    g_systemCodePage = 1;
    NoticeBanner b;
    ASSERT_NE(b.gdi_font, nullptr);
    EXPECT_STREQ(b.gdi_font->face, "細明體");
    b.Show("x\xD2\xBB");
    EXPECT_EQ(b.text, "x\xA4\x40");
    g_charsetTable = nullptr;
}

TEST_F(NoticeBannerTest, ShowKeepsAtMost199BytesOfWholeCharacters) {
    const std::string han = "中";  // three bytes
    struct Case {
        const char* what;
        std::string given;
        bool null;
        std::string kept;
    } cases[] = {
        {"short", "hello", false, "hello"},
        {"null", "", true, ""},
        {"exactly 199", std::string(199, 'a'), false, std::string(199, 'a')},
        {"200 bytes", std::string(199, 'a') + "b", false, std::string(199, 'a')},
        {"character ends at 199", std::string(196, 'a') + han, false, std::string(196, 'a') + han},
        {"character cut after one byte", std::string(198, 'a') + han, false, std::string(198, 'a')},
        {"character cut after two bytes", std::string(197, 'a') + han, false, std::string(197, 'a')},
        {"escapes kept as they are",
         "\x1b"
         "Bred\x1b[1;32m",
         false,
         "\x1b"
         "Bred\x1b[1;32m"},
    };
    NoticeBanner b;
    for (const Case& c : cases) {
        b.Hide();
        b.life = 3;
        b.Show(c.null ? nullptr : c.given.c_str());
        EXPECT_EQ(b.text, c.kept) << c.what;
        EXPECT_EQ(b.life, 510) << c.what;
        EXPECT_TRUE(b.IsShown()) << c.what;
    }
}

TEST(NoticeBannerEscapeTest, BannerTableAndEscapeLengths) {
    struct Case {
        const char* what;
        std::string text;
        int length;
        uint32_t colour;  // starting from 0x123456
    } cases[] = {
        {"bright", "\x1b[1;31mx", 7, 0xFF0000},
        {"bright out of table", "\x1b[1;39mx", 7, 0x123456},
        {"back to white", "\x1b[2;37;0mx", 9, 0xFFFFFF},
        {"dark", "\x1b[34mx", 5, 0x00007F},
        {"dark blue letter",
         "\x1b"
         "B",
         2, 0x00007F},
        {"small blue letter",
         "\x1b"
         "b",
         2, 0x00007F},
        {"N is white", "\x1bN", 2, 0xFFFFFF},
        {"pink", "\x1bp", 2, 0xF076FC},
        {"grey", "\x1bK", 2, 0x7F7F7F},
        {"black", "\x1bk", 2, 0x000000},
        {"letter outside the table", "\x1bz", 2, 0x123456},
        {"bracket close is no letter", "\x1b]x", 1, 0x123456},
        {"digit",
         "\x1b"
         "5x",
         1, 0x123456},
        {"unfinished bracket", "\x1b[1;3", 1, 0x123456},
        {"alone at the end", "\x1b", 1, 0x123456},
    };
    for (const Case& c : cases) {
        uint32_t colour = 0x123456;
        EXPECT_EQ(NoticeBanner::ReadEscape(c.text.data(), c.text.size(), colour), c.length) << c.what;
        EXPECT_EQ(colour, c.colour) << c.what;
    }
    uint32_t colour = 0;
    EXPECT_EQ(NoticeBanner::ReadEscape(nullptr, 3, colour), 0);
    EXPECT_EQ(NoticeBanner::ReadEscape("\x1bR", 0, colour), 0);
}

TEST_F(NoticeBannerTest, EscapesTakeNoWidth) {
    auto b = MakeBanner();
    EXPECT_EQ(b->MeasureText(""), 0);
    EXPECT_EQ(b->MeasureText(nullptr), 0);
    EXPECT_EQ(b->MeasureText("aai"), 2 * kA + kI);
    EXPECT_EQ(b->MeasureText("\x1bRa\x1b[1;32ma\x1b[2;37;0mi\x1b[35m"), 2 * kA + kI);
    EXPECT_EQ(b->MeasureText("\x1b]a"), kBracket + kA);  // the ']' is text
}

TEST_F(NoticeBannerTest, LayoutAndColours) {
    if (!HaveFonts()) GTEST_SKIP() << "font packages not installed";
    auto b = MakeBanner();
    const int fontH = b->font.GetHeight();
    const int centreY = kY0 + (kBackH - fontH) / 2;
    const int line1 = kY0 + 14, line2 = kY0 + 32, left = kX0 + 32;
    struct Case {
        const char* what;
        std::string text;
        std::vector<Glyph> glyphs;
    } cases[] = {
        {"308 pixels are centred", std::string(28, 'a'), Row('a', 28, kX0 + (kBackW - 308) / 2, centreY, kA)},
        {"309 pixels start at the corner and break at 340", std::string(28, 'a') + "i",
         Row('a', 28, left, line1, kA) + Row('i', 1, left, line2, kI)},
        // The character that starts at 340 is inside the second word: the
        // break goes back to the space before it, and the space is drawn on
        // neither line.
        {"a word that would cross 340 starts the second line", std::string(20, 'a') + " " + std::string(10, 'a'),
         Row('a', 20, left, line1, kA) + Row('a', 10, left, line2, kA)},
        {"a word ending before 340 stays; the next starts the second line",
         std::string(20, 'a') + " " + std::string(7, 'a') + " " + std::string(4, 'a'),
         Row('a', 20, left, line1, kA) + Row('a', 7, left + 20 * kA + kSpace, line1, kA) +
             Row('a', 4, left, line2, kA)},
        {"escapes colour what follows and take no room",
         "\x1b"
         "Baa\x1b[1;32ma\x1b[2;37;0mi",
         Row('a', 2, kX0 + (kBackW - 34) / 2, centreY, kA, 0x00007F) +
             Row('a', 1, kX0 + (kBackW - 34) / 2 + 2 * kA, centreY, kA, 0x00FF00) +
             Row('i', 1, kX0 + (kBackW - 34) / 2 + 3 * kA, centreY, kI, 0xFFFFFF)},
        {"unknown letters keep the colour, N is white", "\x1bRa\x1bza\x1bNa",
         Row('a', 2, kX0 + (kBackW - 33) / 2, centreY, kA, 0xFF0000) +
             Row('a', 1, kX0 + (kBackW - 33) / 2 + 2 * kA, centreY, kA, 0xFFFFFF)},
        {"an ESC before another byte is skipped alone", "\x1b]a",
         Row(']', 1, kX0 + (kBackW - 18) / 2, centreY, kBracket) +
             Row('a', 1, kX0 + (kBackW - 18) / 2 + kBracket, centreY, kA)},
        {"an empty text draws only the background", "", {}},
    };
    for (const Case& c : cases) {
        b->Show(c.text.c_str());
        WCanvas canvas(kScreenW, kScreenH);
        b->Draw(&canvas);
        ExpectSame(canvas, *Expected(*b, c.glyphs, 255, kX0, kY0), c.what);
    }
}

// A notice of more lines than the picture holds (two) wraps every line within
// the screen, and the banner grows about its middle to hold them: the
// picture's top half, its middle row repeated, its bottom half moved down.
TEST_F(NoticeBannerTest, ALongNoticeWrapsWithinTheScreenAndGrowsTheBanner) {
    if (!HaveFonts()) GTEST_SKIP() << "font packages not installed";
    auto b = MakeBanner();
    const std::string word = "aaaaaaa", three = word + " " + word + " " + word;  // 239 pixels
    std::string words = word;                                                    // 199 bytes, three words a line
    for (int i = 1; i < 25; ++i) words += " " + word;
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"58 letters take a third line", std::string(58, 'a'), {std::string(28, 'a'), std::string(28, 'a'), "aa"}},
        {"a line feed starts a line", "aa\naaa\na\naaaa", {"aa", "aaa", "a", "aaaa"}},
        {"the longest notice", words, {three, three, three, three, three, three, three, three, word}},
    };
    const WGlyph& a = *b->font.GetChar('a');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        b->Show(c.text.c_str());
        WCanvas canvas(kScreenW, kScreenH);
        DrawnGlyphs drawn;
        b->Draw(&canvas);
        const int grown = (int(c.lines.size()) - 2) * 18;
        EXPECT_EQ(b->Grown(), grown);
        const int top = kY0 - grown / 2;
        // Each line's letters from the left edge, 18 pixels below the last.
        std::vector<std::tuple<int, int>> want, got;
        for (size_t l = 0; l < c.lines.size(); ++l) {
            int x = kX0 + 32;
            for (char ch : c.lines[l]) {
                if (ch == 'a') want.emplace_back(x + a.left, top + 14 + int(l) * 18 + a.top);
                x += ch == 'a' ? kA : kSpace;
            }
        }
        for (const DrawnGlyphs::Glyph& g : drawn.glyphs) {
            if (g.code == ' ') continue;  // (a blank draws no ink)
            EXPECT_EQ(g.code, uint32_t('a'));
            EXPECT_LE(g.x + g.w, kScreenW) << "a letter past the screen's edge";
            got.emplace_back(g.x, g.y);
        }
        EXPECT_EQ(got, want);
        // The background beside the text, row by row: each row a row of the
        // picture drawn where that row lands.
        const int bandAt = top + kBackH / 2;
        for (int r = top; r < top + kBackH + grown; ++r) {
            const int from = r < bandAt ? r - top : r < bandAt + grown ? kBackH / 2 : r - top - grown;
            WCanvas ref(kScreenW, kScreenH);
            b->back.sprite.SetUserData(255);
            ref.SetPos(kX0, r - from);
            ref.Draw(b->back.sprite, 3);
            for (int x = kX0 + 340; x < kX0 + kBackW; ++x) {
                ASSERT_EQ(canvas.Pixels()[r * kScreenW + x], ref.Pixels()[r * kScreenW + x]) << x << "," << r;
                ASSERT_EQ(canvas.RemainingAt(x, r), ref.RemainingAt(x, r)) << x << "," << r;
            }
        }
        for (int x = kX0; x < kX0 + kBackW; ++x)
            ASSERT_EQ(canvas.RemainingAt(x, top + kBackH + grown), 255) << "drawn below the grown banner";
    }
}

TEST_F(NoticeBannerTest, DrawsAtTheGameAreaOffset) {
    if (!HaveFonts()) GTEST_SKIP() << "font packages not installed";
    WEngine_SetHeadless(true);
    SetMessageBoxHeadless(true);
    // The application's back canvas, with the game area moved by (96, 64).
    constexpr int kCanvasW = 992, kCanvasH = 728;
    g_viewOrigin = [] { return ViewOrigin{96, 64, 96, 64, false}; };
    auto b = MakeBanner();
    b->Show("aa");
    WCanvas canvas(kCanvasW, kCanvasH);
    b->Draw(&canvas);
    const int x0 = kX0 + 96, y0 = kY0 + 64;
    const auto want = Expected(*b, Row('a', 2, x0 + (kBackW - 2 * kA) / 2, y0 + (kBackH - b->font.GetHeight()) / 2, kA),
                               255, x0, y0, kCanvasW, kCanvasH);
    ExpectSame(canvas, *want, "offset");
}

TEST_F(NoticeBannerTest, LivesFiftyOneFramesAndFadesOverTheLastNine) {
    auto b = MakeBanner();
    b->Show("aa");
    const int px = kX0 + kBackW - 1, py = kY0;  // an opaque background pixel away from the text
    std::vector<int> alphas;
    WCanvas canvas(kScreenW, kScreenH);
    for (int frame = 1; frame <= 51; ++frame) {
        ASSERT_TRUE(b->IsShown()) << frame;
        canvas.Reset();
        b->Draw(&canvas);
        alphas.push_back(b->back.sprite.GetUserData());
        EXPECT_EQ(canvas.RemainingAt(px, py), 255 - alphas.back()) << frame;
        EXPECT_EQ(b->IsShown(), frame < 51) << frame;
    }
    std::vector<int> want(42, 255);
    for (int a : {229, 204, 178, 153, 127, 102, 76, 51, 25}) want.push_back(a);
    EXPECT_EQ(alphas, want);
    EXPECT_EQ(b->life, 510);
}

TEST_F(NoticeBannerTest, ANewNoticeReplacesTheOldOneAndStartsAgain) {
    auto b = MakeBanner();
    WCanvas canvas(kScreenW, kScreenH);
    b->Show("first");
    for (int i = 0; i < 45; ++i) b->Draw(&canvas);
    EXPECT_EQ(b->life, 60);
    b->Show("second");
    EXPECT_EQ(b->text, "second");
    EXPECT_EQ(b->life, 510);
    for (int i = 0; i < 50; ++i) b->Draw(&canvas);
    EXPECT_TRUE(b->IsShown());
    b->Draw(&canvas);
    EXPECT_FALSE(b->IsShown());
}

TEST_F(NoticeBannerTest, RedrawFlagClearedUnlessTheWholeCanvasChanged) {
    auto b = MakeBanner();
    b->Show("a");
    WCanvas canvas(kScreenW, kScreenH);
    canvas.change = 0;
    canvas.all_change = 0;
    b->Draw(&canvas);
    EXPECT_EQ(canvas.change, 0);
    canvas.all_change = 1;
    b->Draw(&canvas);
    EXPECT_EQ(canvas.change, 1);
}
