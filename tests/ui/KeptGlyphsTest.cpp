// Texts drawn again unchanged are drawn from their kept glyphs (placed whole as
// one picture where the canvas allows it, record by record elsewhere): every
// text drawer, drawn again and again, at its place or another, over open,
// covered and partly covered pixels, on a canvas that composes as it goes and
// on one that records its frame, gives the pixels, shares, canvas position and
// glyphs seen that walking the text gives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "ChatFixtures.h"
#include "engine/GlyphObserver.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/TestFonts.h"
#include "ui/ChatLineDraw.h"
#include "ui/KeptGlyphs.h"
#include "ui/TextDraw.h"

namespace {

using test_fonts::FontsInstalled;
using test_fonts::MakeFont;

constexpr int kW = 203, kH = 48;  // columns 200..202 lie past the groups of 8

// What a draw leaves: every pixel and share once something is drawn beneath
// (pixels still open hold nothing that shows), the canvas's position and the
// glyphs drawn, as the glyph observer sees them.
struct Drawn {
    std::vector<uint16_t> pixels;
    std::vector<uint8_t> shares;
    int pos_x = 0, pos_y = 0;
    std::vector<std::string> glyphs;
    bool operator==(const Drawn&) const = default;
};

// Where two draws differ first, for the failure message.
void PrintTo(const Drawn& d, std::ostream* os) {
    *os << "pos " << d.pos_x << "," << d.pos_y << ", " << d.glyphs.size() << " glyphs";
    for (size_t i = 0; i < d.glyphs.size() && i < 4; ++i) *os << " " << d.glyphs[i];
}
std::string Difference(const Drawn& a, const Drawn& b) {
    for (int i = 0; i < kW * kH; ++i)
        if (a.pixels[size_t(i)] != b.pixels[size_t(i)] || a.shares[size_t(i)] != b.shares[size_t(i)])
            return "first at " + std::to_string(i % kW) + "," + std::to_string(i / kW) + ": pixel " +
                   std::to_string(a.pixels[size_t(i)]) + " vs " + std::to_string(b.pixels[size_t(i)]) + ", share " +
                   std::to_string(a.shares[size_t(i)]) + " vs " + std::to_string(b.shares[size_t(i)]);
    return "pixels and shares agree";
}

std::vector<std::string>* g_seen = nullptr;
void Seen(WCanvas&, const WGlyph& g, int x, int y, uint16_t pixel) {
    if (g_seen)
        g_seen->push_back(std::to_string(g.code) + "@" + std::to_string(x) + "," + std::to_string(y) + ":" +
                          std::to_string(pixel));
}

using Background = void (*)(WCanvas&);
void Open(WCanvas&) {}
// A few partly covered pixels where the texts go, and a covered block.
void PartlyCovered(WCanvas& c) {
    c.Plot(14, 12, 0x07E0, 120);
    c.Plot(31, 17, 0xF81F, 60);
    for (int y = 6; y < 14; ++y) c.FillSpan(40, y, 9, 0xFFFF);
}
// One partly covered pixel under the texts' ends: the picture goes in around it.
void OnePartlyCovered(WCanvas& c) { c.Plot(50, 12, 0x001F, 140); }
// Covered groups beside and under the texts, no partly covered pixel.
void Covered(WCanvas& c) {
    for (int y = 0; y < kH; y += 2) c.FillSpan(24, y, 16, 0x8410);
}

// The places and backgrounds every drawer is drawn at.
struct Place {
    const char* name;
    int x, y;
    Background background;
};
const Place kPlaces[] = {
    {"open", 8, 6, Open},
    {"off the groups, partly covered pixels under it", 11, 7, PartlyCovered},
    {"one partly covered pixel under its end", 9, 6, OnePartlyCovered},
    {"covered groups beside and under it", 13, 5, Covered},
    {"clipped left and top", -6, -4, Open},
    {"past the groups", 170, 30, PartlyCovered},
};

// How the canvas takes the draws: composed as they come, or recorded (as the
// game's frame is) and composed when the recording ends.
enum class Taken { kComposed, kRecorded };

Drawn Draw(const std::function<void(WCanvas&)>& draw, Background background, bool watched = true,
           Taken taken = Taken::kComposed) {
    WCanvas c(kW, kH);
    c.SetDeferred(taken == Taken::kRecorded);
    background(c);
    c.SetPos(-100, -100);
    Drawn out;
    g_seen = &out.glyphs;
    const GlyphDrawObserver before = g_glyphDrawObserver;
    if (watched) g_glyphDrawObserver = Seen;
    draw(c);
    g_glyphDrawObserver = before;
    g_seen = nullptr;
    c.SetDeferred(false);  // what was recorded is composed
    out.pos_x = c.PosX();
    out.pos_y = c.PosY();
    // The shares before anything goes beneath, then the pixels with it.
    out.shares.assign(c.Remaining(), c.Remaining() + kW * kH);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) c.Plot(x, y, uint16_t(x * 613 + y * 2111), 255);
    out.pixels.assign(c.Pixels(), c.Pixels() + kW * kH);
    return out;
}

// What walking the text gives: nothing kept, nothing drawn from what was.
Drawn Walked(const std::function<void(WCanvas&)>& draw, Background background, bool watched = true) {
    SharedKeptTexts().SetKeeping(false);
    Drawn out = Draw(draw, background, watched);
    SharedKeptTexts().SetKeeping(true);
    return out;
}

class KeptGlyphsTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        font = MakeFont(13);
        measure = MakeFont(12);
        SharedKeptTexts().Release();
    }
    void TearDown() override { SharedKeptTexts().Release(); }
    // Drawn `frames` times from nothing kept (the first walks and keeps, the
    // next ones draw what was kept), each as the walk draws it on a canvas that
    // composes as it goes; on one that records, every frame and its pixels
    // too.
    static void ExpectDrawnAsTheWalk(const std::function<void(WCanvas&)>& draw, Background background, int frames = 4) {
        const Drawn walked = Walked(draw, background);
        EXPECT_FALSE(walked.glyphs.empty());
        for (const Taken taken : {Taken::kComposed, Taken::kRecorded}) {
            SCOPED_TRACE(taken == Taken::kRecorded ? "recorded" : "composed");
            SharedKeptTexts().Release();
            for (int frame = 0; frame < frames; ++frame) {
                const Drawn drawn = Draw(draw, background, true, taken);
                ASSERT_EQ(drawn, walked) << "frame " << frame << ": " << Difference(drawn, walked);
            }
        }
    }
    std::unique_ptr<WFont> font, measure;
    chat_test::TestEmotes emotes;
};

}  // namespace

TEST_F(KeptGlyphsTest, EveryTextDrawerDrawsWhatWasKeptAsTheWalk) {
    ChatLineStyle shadowed;
    shadowed.shadow = true;
    shadowed.marker = true;
    ChatLineStyle underlined = shadowed;
    underlined.underline_escapes = true;
    ChatLineStyle plainLine;
    plainLine.unit_width = 9;
    struct Case {
        const char* name;
        std::function<void(WCanvas&, int, int)> draw;
    } cases[] = {
        {"text", [&](WCanvas& c, int x, int y) { DrawText(&c, font.get(), x, y, "Level 35 Wm", 0xFFE080, 0); }},
        {"text with escapes and a line feed",
         [&](WCanvas& c, int x, int y) {
             DrawText(&c, font.get(), x, y,
                      "Ab\x1b"
                      "Rcd\nef\x1b"
                      "Wg",
                      0x00FF00, 0);
         }},
        {"text wrapped at a width",
         [&](WCanvas& c, int x, int y) { DrawText(&c, font.get(), x, y, "wrapped words go on", 0xFFFFFF, 60); }},
        {"wrapped text measured in another font",
         [&](WCanvas& c, int x, int y) {
             DrawWrappedText(&c, font.get(), measure.get(), x, y, "the next word, if it fits", 0xFF8000, 90, 0);
         }},
        {"clipped text on two lines",
         [&](WCanvas& c, int x, int y) {
             DrawClippedText(&c, font.get(), x, y, "clipped at the width", 0x80C0FF, 70, true);
         }},
        {"plain text", [&](WCanvas& c, int x, int y) { DrawPlainText(&c, font.get(), x, y, "Plain 99%", 0xC0C0C0); }},
        {"chat line with a shadow",
         [&](WCanvas& c, int x, int y) {
             DrawChatLine(c, font.get(), nullptr, "\x01Tobin: hello \x1bYthere", x, y, shadowed);
         }},
        {"chat line with its marker 0",
         [&](WCanvas& c, int x, int y) {
             DrawChatLine(c, font.get(), nullptr, "\x00Tobin: hello there", x, y, shadowed);
         }},
        {"two chat lines with their marker 0",
         [&](WCanvas& c, int x, int y) {
             DrawChatLine(c, font.get(), nullptr, "\x00Tobin: one", x, y, shadowed);
             DrawChatLine(c, font.get(), nullptr, "\x00Tobin: two", x, y + 16, shadowed);
         }},
        {"chat line in units",
         [&](WCanvas& c, int x, int y) { DrawChatLine(c, font.get(), nullptr, "in units of nine", x, y, plainLine); }},
        {"chat line with a channel's icon first",
         [&](WCanvas& c, int x, int y) {
             DrawChatLine(c, font.get(), &emotes.set, "\x01#89Tobin: hello there", x, y, shadowed);
         }},
        {"chat line in units after an icon",
         [&](WCanvas& c, int x, int y) { DrawChatLine(c, font.get(), &emotes.set, "#89in units", x, y, plainLine); }},
        {"chat lines alike after what begins them",
         [&](WCanvas& c, int x, int y) {
             DrawChatLine(c, font.get(), nullptr, "\x01\x1b[the same rest", x, y, underlined);
             DrawChatLine(c, font.get(), nullptr, "\x01the same rest", x, y + 12, underlined);
             DrawChatLine(c, font.get(), nullptr, "\x01\x1bRthe same rest", x, y + 24, underlined);
         }},
        {"chat line underlined (not kept)",
         [&](WCanvas& c, int x, int y) {
             DrawChatLine(c, font.get(), nullptr, "\x01see \x1b[this\x1b] now", x, y, underlined);
         }},
        {"chat line with an emote code (not kept)",
         [&](WCanvas& c, int x, int y) { DrawChatLine(c, font.get(), nullptr, "\x01hi #05 all", x, y, shadowed); }},
    };
    for (const Case& k : cases)
        for (const Place& p : kPlaces) {
            SCOPED_TRACE(std::string(k.name) + ", " + p.name);
            ExpectDrawnAsTheWalk([&](WCanvas& c) { k.draw(c, p.x, p.y); }, p.background);
        }
    // Kept at one place, drawn at another.
    for (const Case& k : cases) {
        SCOPED_TRACE(std::string(k.name) + ", moved");
        Draw([&](WCanvas& c) { k.draw(c, 8, 6); }, Open);
        const auto moved = [&](WCanvas& c) { k.draw(c, 17, 20); };
        EXPECT_EQ(Draw(moved, PartlyCovered), Walked(moved, PartlyCovered));
        EXPECT_EQ(Draw(moved, PartlyCovered, true, Taken::kRecorded), Walked(moved, PartlyCovered));
    }
}

// A text and its shadow one pixel off (and a rim round it) are the same text
// drawn at several places each frame: where the picture meets the other
// draw's partly covered pixels it is drawn record by record, frame after frame
// and when it is tried whole again.
TEST_F(KeptGlyphsTest, ATextWithItsShadowAndRimDrawsAsTheWalkFrameAfterFrame) {
    const auto draw = [&](WCanvas& c) {
        DrawText(&c, font.get(), 20, 10, "Shadowed 42", 0xFFFFFF, 0);
        DrawText(&c, font.get(), 21, 11, "Shadowed 42", 0x000000, 0);
        for (const int d : {-1, 1}) {
            DrawText(&c, font.get(), 20 + d, 30, "Rim", 0x000000, 0);
            DrawText(&c, font.get(), 20, 30 + d, "Rim", 0x000000, 0);
        }
    };
    ExpectDrawnAsTheWalk(draw, Open, 80);
}

// A label with its shadow or its rim of eight is kept as one picture of all
// its texts' glyphs (watched through the glyph observer, so only where no
// other observer looks on) and drawn from it frame after frame as its texts
// are drawn one by one, at every place and over every background; watched
// once kept, the glyphs seen are those of its texts.
TEST_F(KeptGlyphsTest, ATextWithItsShadowsIsKeptAsOnePictureOfItsTexts) {
    static constexpr TextOffset kShadow[] = {{1, 1}};
    static constexpr TextOffset kRim[] = {{1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}};
    struct Case {
        const char* name;
        const char* text;
        const TextOffset* offsets;
        int count;
    } cases[] = {
        {"one letter with its rim", "Q", kRim, 8},
        {"a number with its shadow", "35", kShadow, 1},
        {"a line with its rim", "Level 35 Wm", kRim, 8},
        {"a text with escapes and a line feed", "Ab\x1bRcd\nef", kShadow, 1},
    };
    for (const Case& k : cases)
        for (const Place& p : kPlaces) {
            SCOPED_TRACE(std::string(k.name) + ", " + p.name);
            const auto draw = [&](WCanvas& c) {
                DrawShadowedText(&c, font.get(), p.x, p.y, k.text, 0x00FF00, 0x000000, k.offsets, k.count);
            };
            const Drawn walked = Walked(draw, p.background, false);
            for (const Taken taken : {Taken::kComposed, Taken::kRecorded}) {
                SCOPED_TRACE(taken == Taken::kRecorded ? "recorded" : "composed");
                SharedKeptTexts().Release();
                for (int frame = 0; frame < 4; ++frame) {
                    const Drawn drawn = Draw(draw, p.background, false, taken);
                    ASSERT_EQ(drawn, walked) << "frame " << frame << ": " << Difference(drawn, walked);
                }
                EXPECT_EQ(Draw(draw, p.background, true, taken), Walked(draw, p.background));
            }
        }
}

// The same text drawn by another drawer, in another colour or layout, or
// another text, is kept apart; a text kept is made anew when its font is made
// again, when its records are evicted or given back, and when a record is
// rewritten in place.
TEST_F(KeptGlyphsTest, AKeptTextIsMadeAnewWhenWhatDecidesItsGlyphsChanges) {
    ExpectDrawnAsTheWalk(
        [&](WCanvas& c) {
            DrawText(&c, font.get(), 4, 2, "Anna 12", 0xFFFFFF, 0);
            DrawClippedText(&c, font.get(), 4, 14, "Anna 12", 0xFFFFFF, 0, false);
            DrawText(&c, font.get(), 100, 2, "Anna 12", 0xFF0000, 0);
            DrawText(&c, font.get(), 100, 14, "Anna 12", 0xFFFFFF, 30);
            DrawText(&c, font.get(), 4, 34, "Anna 13", 0xFFFFFF, 0);
        },
        Open);

    // Each change below comes after the text was kept and drawn from what was.
    const auto text = [&](WCanvas& c) { DrawText(&c, font.get(), 4, 4, "Bob the 3rd", 0xFFFF00, 0); };
    const auto keptThen = [&] {
        Draw(text, Open);
        Draw(text, Open);
    };
    // The font made again at another size.
    keptThen();
    font = MakeFont(16);
    EXPECT_EQ(Draw(text, Open), Walked(text, Open));

    // Records evicted from a small cache by other text.
    HFONT desc = CreateFontA(13, 0, 0, 0, 400, 0, 0, 0, 1, 0, 0, 2, 0, "Tahoma");
    ASSERT_TRUE(font->Create(desc, 0, WFont::kMinCacheSize));
    DeleteObject(desc);
    keptThen();
    WCanvas other(400, 20);
    for (char ch = 'a'; ch <= 'z'; ++ch) {
        const char s[2] = {ch, 0};
        font->Draw(other, s, 0xFFFFFF);
    }
    EXPECT_EQ(Draw(text, Open), Walked(text, Open));

    // Records given back (those filled since a mark).
    const uint32_t mark = WFont::GlyphMark();
    const auto late = [&](WCanvas& c) { DrawText(&c, font.get(), 4, 4, "Zed 99", 0x00FFFF, 0); };
    Draw(late, Open);
    Draw(late, Open);
    EXPECT_GT(font->ReleaseGlyphsSince(mark), 0);
    EXPECT_EQ(Draw(late, Open), Walked(late, Open));

    // A record rewritten in place (a faded glyph drawn with this font as the
    // work font): the kept text draws the coverage as rewritten.
    std::unique_ptr<WFont> source = MakeFont(13);
    WCanvas scratch(40, 20);
    DrawFadedGlyph(&scratch, source.get(), font.get(), 'Z', 0xFFFF, 90, nullptr);
    Draw(late, Open);
    const Drawn faded = Draw(late, Open);
    DrawFadedGlyph(&scratch, source.get(), font.get(), 'Z', 0xFFFF, 200, nullptr);
    const Drawn refaded = Draw(late, Open);
    EXPECT_EQ(refaded, Walked(late, Open));
    EXPECT_NE(refaded, faded);
}

// A text too long to keep is drawn as the walk draws it, every time.
TEST_F(KeptGlyphsTest, ATextTooLongToKeepDrawsAsTheWalk) {
    const std::string text(KeptTexts::kMaxTextBytes + 1, 'i');
    ExpectDrawnAsTheWalk([&](WCanvas& c) { DrawText(&c, font.get(), 2, 2, text.c_str(), 0xFFFFFF, 180); },
                         PartlyCovered);
    EXPECT_EQ(SharedKeptTexts().Find(TextCall{TextDrawer::kText, font.get(), nullptr, 0xFFFFFF, {180}, text.c_str()}),
              nullptr);
}
