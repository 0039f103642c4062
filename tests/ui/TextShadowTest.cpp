// The drop shadow: the text pass first, then the copies in the shadow colour
// and font at growing offsets, for the default and other steps and depths; the
// shadowed single glyph on a canvas.
#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <vector>

#include "TextRendererTestSupport.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "ui/TextShadow.h"

using text_test::Codes;
using text_test::Pin;

namespace {

using RecordingShadow = text_test::Recorder<TextShadow>;

class TextShadowTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = text_test::MakeFont();
        shadowFont = text_test::MakeFont(14);
        Pin(*font, "ab中", 10);
        Pin(*shadowFont, "ab中", 10);
        s.TextRenderer::SetFont(font.get());
        s.SetFont(shadowFont.get());
    }
    std::unique_ptr<WFont> font, shadowFont;
    WCanvas canvas{100, 40};
    RecordingShadow s;
};

}  // namespace

TEST_F(TextShadowTest, DefaultsGiveTwoGreyCopiesUnderTheText) {
    EXPECT_EQ(s.GetShadowColor(), 0x808080u);
    EXPECT_EQ(s.GetStepX(), 255);
    EXPECT_EQ(s.GetStepY(), 255);
    EXPECT_EQ(s.GetDepthX(), 2);
    EXPECT_EQ(s.GetDepthY(), 2);
    EXPECT_EQ(s.GetColorStep(), 0x010101u);
    s.SetColor(0x00FF00);
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), "a中", 10, 20, 1, 0, 0, 99, 255, TextColor::kUseTextColor), 0);
    // Text pass, then the copies at (0, 0) and (1, 1).
    const struct {
        uint32_t code;
        int x, y;
        uint32_t colour;
        WFont* f;
    } want[] = {
        {'a', 10, 20, 0x00FF00, font.get()},       {0x4E2D, 20, 20, 0x00FF00, font.get()},
        {'a', 10, 20, 0x808080, shadowFont.get()}, {0x4E2D, 20, 20, 0x808080, shadowFont.get()},
        {'a', 11, 21, 0x808080, shadowFont.get()}, {0x4E2D, 21, 21, 0x808080, shadowFont.get()},
    };
    ASSERT_EQ(s.drawn.size(), std::size(want));
    for (size_t i = 0; i < std::size(want); ++i) {
        EXPECT_EQ(s.drawn[i].code, want[i].code) << i;
        EXPECT_EQ(s.drawn[i].x, want[i].x) << i;
        EXPECT_EQ(s.drawn[i].y, want[i].y) << i;
        EXPECT_EQ(s.drawn[i].colour, want[i].colour) << i;
        EXPECT_EQ(s.drawn[i].font, want[i].f) << i;
        EXPECT_EQ(s.drawn[i].alpha, 255) << i;
    }
}

TEST_F(TextShadowTest, StepsAndDepthsDecideTheCopies) {
    using Offsets = std::vector<std::pair<int, int>>;
    const struct {
        int stepX, stepY, depthX, depthY;
        Offsets want;
    } cases[] = {
        {255, 255, 2, 2, {{0, 0}, {1, 1}}},
        {255, 255, 0, 0, {}},  // depths of 0: no shadow
        {0, 255, 2, 2, {}},    // no step in x: no shadow
        {512, 512, 3, 3, {{2, 2}}},
        {256, 256, 1, 3, {{1, 1}, {2, 2}}},  // one direction still reaching keeps copies going
        {256, 0, 2, 2, {{1, 0}}},            // a direction that does not move ends nothing
        {256, -256, 2, 2, {{1, -1}}},
    };
    for (const auto& c : cases) {
        s.SetStepX(c.stepX);
        s.SetStepY(c.stepY);
        s.SetDepthX(c.depthX);
        s.SetDepthY(c.depthY);
        s.drawn.clear();
        EXPECT_EQ(s.DrawRange(&canvas, font.get(), "b", 30, 5, 1, 0, 0, 0, 200, 0x123456), 0);
        ASSERT_GE(s.drawn.size(), 1u);
        EXPECT_EQ(s.drawn[0].font, font.get());
        Offsets got;
        for (size_t i = 1; i < s.drawn.size(); ++i) {
            got.push_back({s.drawn[i].x - 30, s.drawn[i].y - 5});
            EXPECT_EQ(s.drawn[i].alpha, 200);
        }
        EXPECT_EQ(got, c.want) << c.stepX << "," << c.stepY << " depth " << c.depthX << "," << c.depthY;
    }
    // Huge steps and depths: the running offsets do not overflow.
    s.SetStepX(0x7FFFFFFF);
    s.SetStepY(0x7FFFFFFF);
    s.SetDepthX(0x7FFFFFFF);
    s.SetDepthY(1);
    int dx = 0, dy = 0;
    ASSERT_TRUE(s.ShadowOffset(1, &dx, &dy));
    EXPECT_EQ(dx, 0xFFFFFF);
    EXPECT_EQ(dy, 0xFFFFFF);
}

TEST_F(TextShadowTest, RangeLimitsAndFailures) {
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), nullptr, 0, 0, 1, 0, 0, 5, 255, 0), 3);
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), "", 0, 0, 1, 0, 0, 5, 255, 0), 0);
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), "ab", 0, 0, 1, 0, 2, 5, 255, 0), 3);
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), "ab", 0, 0, 1, 0, -1, 5, 255, 0), 3);
    EXPECT_TRUE(s.drawn.empty());
    // A range inside the text: the copies draw the same range.
    s.SetDepthX(1);
    s.SetDepthY(1);
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), "a中b", 0, 0, 1, 0, 1, 3, 255, 0), 0);
    EXPECT_EQ(s.DrawnCodes(), Codes("中中"));
    // Without a shadow font only the text is drawn.
    s.drawn.clear();
    s.SetFont(nullptr);
    EXPECT_EQ(s.DrawRange(&canvas, font.get(), "ab", 0, 0, 1, 0, 0, 9, 255, 0), 0);
    EXPECT_EQ(s.DrawnCodes(), Codes("ab"));
}

TEST(TextShadowConstruction, FontGoesToShadowAndRenderer) {
    auto font = text_test::MakeFont();
    TextShadow withFont(font.get());
    EXPECT_EQ(withFont.GetFont(), font.get());
    EXPECT_EQ(withFont.TextRenderer::GetFont(), font.get());
    TextShadow plain;
    EXPECT_EQ(plain.GetFont(), nullptr);
    EXPECT_EQ(plain.TextRenderer::GetFont(), nullptr);
    plain.SetShadowColor(0x010203);
    EXPECT_EQ(plain.GetShadowColor(), 0x010203u);
    EXPECT_EQ(plain.GetColor(), 0u);  // the text colour is a different value
}

// The shadowed glyph: glyph, copies and glyph again, so the glyph stays on top
// and the copies show around it.
TEST(TextShadowPixelTest, ShadowedGlyphMatchesPlacedGlyphs) {
    if (!std::filesystem::exists(FontFacePath(FindFontFace("Tahoma", 400))))
        GTEST_SKIP() << "font packages not installed";
    auto font = text_test::MakeFont(16);
    TextShadow s(font.get());
    s.SetStepX(256);
    s.SetStepY(256);
    s.SetDepthX(3);
    s.SetDepthY(3);
    constexpr int kW = 40, kH = 40;
    WChar glyph(*font, 'W', RgbToPixel(0xFFFFFF));
    WCanvas want(kW, kH), got(kW, kH);
    want.SetPos(5, 5);
    want.Draw(glyph, 0);
    WChar shade(*font, 'W', RgbToPixel(0x808080));
    for (int d = 1; d <= 2; ++d) {
        want.SetPos(5 + d, 5 + d);
        want.Draw(shade, 0);
    }
    want.SetPos(5, 5);
    want.Draw(glyph, 0);
    EXPECT_EQ(s.DrawShadowedGlyph(&got, &glyph, 5, 5, 255, font.get(), 'W', TextColor::kUseTextColor), 0);
    int diffs = 0, shadowPixels = 0;
    for (int i = 0; i < kW * kH; ++i) {
        if (got.Pixels()[i] != want.Pixels()[i] || got.Remaining()[i] != want.Remaining()[i]) ++diffs;
        if (got.Remaining()[i] == 0 && got.Pixels()[i] == RgbToPixel(0x808080)) ++shadowPixels;
    }
    EXPECT_EQ(diffs, 0);
    EXPECT_GT(shadowPixels, 0);
    EXPECT_EQ(s.DrawShadowedGlyph(&got, &glyph, 5, 5, 255, nullptr, 'W', 0), 3);
}
