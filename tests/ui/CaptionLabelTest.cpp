// The caption part of the image buttons: what the constructor keeps, the
// centring arithmetic, the colour setter and the glyph-by-glyph drawing.
#include <gtest/gtest.h>

#include <string>

#include "ImageButtonFixtures.h"
#include "engine/WFont.h"
#include "support/UiFixture.h"
#include "ui/CaptionLabel.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"
#include "ui/TextRenderer.h"

using namespace button_test;

namespace {

class CaptionLabelTest : public UiFixture {};

CaptionLabel Make(const char* caption, int w = 100, int h = 30, int vertical = 0) {
    return CaptionLabel(nullptr, 5, 6, w, h, caption, nullptr, 700, 12, 6, vertical, 0);
}

}  // namespace

TEST_F(CaptionLabelTest, ConstructionKeepsCaptionsUpTo29BytesAndTakesTheFontForAnyCaption) {
    const std::string len29(29, 'a');
    const std::string len30(30, 'b');
    struct Case {
        const char* caption;
        int len;
        const char* kept;
        bool font;
    } cases[] = {
        {nullptr, 0, "", false},
        {"", 0, "", true},
        {"OK", 2, "OK", true},
        {"确定", 6, "确定", true},
        {len29.c_str(), 29, len29.c_str(), true},
        {len30.c_str(), 0, "", true},  // dropped whole, not cut
    };
    for (const Case& c : cases) {
        CaptionLabel l = Make(c.caption);
        const std::string name = c.caption ? c.caption : "(null)";
        EXPECT_EQ(l.caption_len, c.len) << name;
        EXPECT_STREQ(l.caption, c.kept) << name;
        EXPECT_EQ(l.font != nullptr, c.font) << name;
    }
    CaptionLabel l = Make("OK", 40, 20, 1);
    EXPECT_EQ(l.geom.x, 5);
    EXPECT_EQ(l.geom.y, 6);
    EXPECT_EQ(l.geom.w, 40);
    EXPECT_EQ(l.geom.h, 20);
    EXPECT_EQ(l.geom.dirty, 1);
    EXPECT_EQ(l.vertical, 1);
    EXPECT_EQ(l.caption_hidden, 0);
    EXPECT_EQ(l.color_index, 0);
    EXPECT_EQ(l.pressed_index, 2);
    EXPECT_EQ(l.state_colors[0], 0x000000u);
    EXPECT_EQ(l.state_colors[1], 0xFFFFFFu);
    EXPECT_EQ(l.state_colors[2], 0xFFFFFFu);
    EXPECT_EQ(l.state_colors[3], 0x4C4C4Cu);
    EXPECT_EQ(l.font_height, 0);  // measured only by CenterCaption
}

TEST_F(CaptionLabelTest, FontComesFromTheSharedCacheByDescription) {
    CaptionLabel a = Make("A");
    CaptionLabel b = Make("B");
    FontDesc d;
    d.height = 12;
    d.width = 6;
    d.weight = 700;
    EXPECT_EQ(a.font, g_fontCache.Get(d));
    EXPECT_EQ(a.font, b.font);
    CaptionLabel faced(nullptr, 0, 0, 10, 10, "C", "Tahoma", 400, 13, 0, 0, 0);
    ASSERT_NE(faced.font, nullptr);
    EXPECT_NE(faced.font, a.font);
    EXPECT_STREQ(faced.font->Desc().face, "Tahoma");
    EXPECT_EQ(faced.font->Desc().height, 13);
}

TEST_F(CaptionLabelTest, SetStateColorChangesOnlyIndexesZeroToThree) {
    CaptionLabel l = Make("OK");
    for (int index : {-1, 4, 100}) {
        EXPECT_EQ(l.SetStateColor(index, 0x123456), index);
        for (uint32_t c : l.state_colors) EXPECT_NE(c, 0x123456u) << index;
    }
    for (int index = 0; index < 4; ++index) {
        EXPECT_EQ(l.SetStateColor(index, 0x010203u + uint32_t(index)), index);
        EXPECT_EQ(l.state_colors[index], 0x010203u + uint32_t(index));
    }
}

// A horizontal caption is measured by its glyphs (a latin word is narrower than
// squares of the font's height and stands in the middle of its button); stacked
// characters count as squares.
TEST_F(CaptionLabelTest, CenterCaptionMeasuresTheGlyphsAndClampsToTheBox) {
    struct Case {
        const char* caption;
        int w, h, vertical;
        int chars;  // characters the caption counts
    } cases[] = {
        {"OK", 100, 30, 0, 2},     {"确定", 100, 30, 0, 2},
        {"Upgrade", 64, 22, 0, 7},  // narrower than seven squares: in the middle
        {"A确", 7, 5, 0, 2},        // wider and taller than the box: offset 0
        {"确定", 40, 100, 1, 2},    // stacked
        {"AB确", 40, 10, 1, 3},     // stacked, taller than the box
    };
    for (const Case& c : cases) {
        CaptionLabel l = Make(c.caption, c.w, c.h, c.vertical);
        ASSERT_NE(l.font, nullptr);
        l.CenterCaption();
        const int fh = l.font->GetHeight();
        EXPECT_EQ(l.font_height, fh) << c.caption;
        EXPECT_EQ(l.half_height, fh / 2) << c.caption;
        int tw = c.vertical ? fh / 2 : TextRenderer::MeasureText(l.font, c.caption);
        int th = c.vertical ? c.chars * (fh + 2) : fh;
        if (tw > c.w) tw = c.w;
        if (th > c.h) th = c.h;
        EXPECT_EQ(l.caption_x, (c.w - tw) / 2) << c.caption;
        EXPECT_EQ(l.caption_y, (c.h - th) / 2) << c.caption;
        EXPECT_GE(l.caption_x, 0) << c.caption;
        EXPECT_GE(l.caption_y, 0) << c.caption;
    }
    // The middle of the drawn "Upgrade" is the middle of its 64-pixel button
    // (seven squares of the font's height are wider than the button).
    CaptionLabel up = Make("Upgrade", 64, 22);
    up.CenterCaption();
    const int width = TextRenderer::MeasureText(up.font, "Upgrade");
    EXPECT_GT(7 * up.font_height, 64);
    EXPECT_NEAR(up.caption_x + width / 2, 32, 1);
    EXPECT_GT(up.caption_x, 0);
}

TEST_F(CaptionLabelTest, WithoutFontOrCaptionNothingIsMeasuredOrDrawn) {
    WCanvas canvas(60, 40);
    for (const char* caption : {static_cast<const char*>(nullptr), "", "0123456789012345678901234567890"}) {
        CaptionLabel l = Make(caption, 60, 40);
        l.caption_x = 7;
        l.caption_y = 9;
        l.CenterCaption();
        EXPECT_EQ(l.caption_x, 7);
        EXPECT_EQ(l.caption_y, 9);
        EXPECT_EQ(l.font_height, 0);
        l.DrawCaption(&canvas, 0, 0);
    }
    CaptionLabel l = Make("OK", 60, 40);
    l.DrawCaption(nullptr, 0, 0);
    l.caption_hidden = 1;
    l.DrawCaption(&canvas, 0, 0);
    EXPECT_FALSE(AnyInk(canvas));
}

TEST_F(CaptionLabelTest, DrawCaptionPlacesGlyphsInTheColourOfTheIndex) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    CaptionLabel l = Make("Ab确", 80, 30);
    ASSERT_NE(l.font, nullptr);
    l.CenterCaption();
    WFont& f = *l.font;
    const int x0 = 3 + l.caption_x, y0 = 4 + l.caption_y;
    const int a = Advance(f, 'A'), b = Advance(f, 'b');
    struct Case {
        int index;
        int shift;
    } cases[] = {{0, 0}, {1, 0}, {2, 1}, {3, 0}};
    for (const Case& c : cases) {
        l.color_index = c.index;
        WCanvas canvas(90, 40);
        l.DrawCaption(&canvas, 3, 4);
        const int sx = x0 + c.shift, sy = y0 + c.shift;
        auto want = PlaceGlyphs(90, 40, f, {{'A', sx, sy}, {'b', sx + a, sy}, {0x786E, sx + a + b, sy}},
                                l.state_colors[c.index]);
        EXPECT_TRUE(AnyInk(canvas)) << "index " << c.index;
        EXPECT_TRUE(SameCanvas(canvas, *want)) << "index " << c.index;
    }
    // Another pressed index moves the shift with it.
    l.pressed_index = 0;
    l.color_index = 0;
    WCanvas canvas(90, 40);
    l.DrawCaption(&canvas, 3, 4);
    auto want =
        PlaceGlyphs(90, 40, f, {{'A', x0 + 1, y0 + 1}, {'b', x0 + 1 + a, y0 + 1}, {0x786E, x0 + 1 + a + b, y0 + 1}},
                    l.state_colors[0]);
    EXPECT_TRUE(SameCanvas(canvas, *want));
}

TEST_F(CaptionLabelTest, VerticalCaptionStacksGlyphs) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    CaptionLabel l = Make("确定", 30, 60, 1);
    l.CenterCaption();
    l.color_index = 1;
    WCanvas canvas(40, 70);
    l.DrawCaption(&canvas, 0, 0);
    const int fh = l.font_height;
    auto want = PlaceGlyphs(
        40, 70, *l.font, {{0x786E, l.caption_x, l.caption_y}, {0x5B9A, l.caption_x, l.caption_y + fh + 2}}, 0xFFFFFF);
    EXPECT_TRUE(AnyInk(canvas));
    EXPECT_TRUE(SameCanvas(canvas, *want));
}
