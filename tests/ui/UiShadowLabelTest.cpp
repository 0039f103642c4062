// Shadow labels: the fitted text gets its shadow in the shadow font and colour;
// a text drawn whole and a shadow of depth 0 get none.
#include <gtest/gtest.h>

#include <vector>

#include "TextRendererTestSupport.h"
#include "engine/WCanvas.h"
#include "ui/MenuWindow.h"
#include "ui/UiShadowLabel.h"

using text_test::Codes;
using text_test::Pin;

namespace {

using RecordingShadowLabel = text_test::Recorder<UiShadowLabel>;

class UiShadowLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = text_test::MakeFont();
        shadowFont = text_test::MakeFont(15);
        Pin(*font, "abc", 10);
        Pin(*shadowFont, "abc", 10);
    }
    std::unique_ptr<RecordingShadowLabel> Label(uint32_t style) {
        auto l = std::make_unique<RecordingShadowLabel>(&win, 10, 10, 100, 4 * font->GetHeight(), nullptr, style);
        l->TextRenderer::SetFont(font.get());
        l->TextShadow::SetFont(shadowFont.get());
        l->SetText("abc");
        l->SetTextColor(0x00FFFF);
        l->SetShadowColor(0x202020);
        return l;
    }
    std::unique_ptr<WFont> font, shadowFont;
    MenuWindow win{0, 0, 300, 200};
    WCanvas canvas{300, 200};
};

}  // namespace

TEST_F(UiShadowLabelTest, FittedTextGetsShadowCopies) {
    for (uint32_t align : {0x01u, 0x02u, 0x10u}) {
        auto l = Label(align | 0x04);
        EXPECT_EQ(l->Draw(&canvas), 0);
        // The text, then two copies at (0, 0) and (1, 1).
        ASSERT_EQ(l->DrawnCodes(), Codes("abcabcabc")) << align;
        for (int i = 0; i < 9; ++i) {
            const auto& d = l->drawn[size_t(i)];
            const int copy = i / 3;
            EXPECT_EQ(d.colour, copy == 0 ? 0x00FFFFu : 0x202020u) << i;
            EXPECT_EQ(d.font, copy == 0 ? font.get() : shadowFont.get()) << i;
            EXPECT_EQ(d.x, l->drawn[size_t(i % 3)].x + (copy == 2 ? 1 : 0)) << i;
            EXPECT_EQ(d.y, l->drawn[0].y + (copy == 2 ? 1 : 0)) << i;
        }
    }
}

TEST_F(UiShadowLabelTest, WholeTextAndZeroDepthDrawNoShadow) {
    auto whole = Label(0x01 | 0x04 | 0x100);
    whole->SetAlpha(100);  // glyph by glyph, so every glyph is seen
    whole->Draw(&canvas);
    EXPECT_EQ(whole->DrawnCodes(), Codes("abc"));

    auto flat = Label(0x01 | 0x04);
    flat->SetDepthX(0);
    flat->SetDepthY(0);
    flat->Draw(&canvas);
    EXPECT_EQ(flat->DrawnCodes(), Codes("abc"));
}

TEST_F(UiShadowLabelTest, FontConstructorSetsBothFonts) {
    UiShadowLabel l(&win, 0, 0, 50, 20, font.get(), nullptr, 0x11);
    EXPECT_EQ(l.TextRenderer::GetFont(), font.get());
    EXPECT_EQ(l.TextShadow::GetFont(), font.get());
    EXPECT_EQ(l.GetStyle(), 0x11u);
    UiShadowLabel bare(&win, 0, 0, 50, 20);
    EXPECT_EQ(bare.TextRenderer::GetFont(), nullptr);
    EXPECT_EQ(bare.TextShadow::GetFont(), nullptr);
    // The one shared colour: the label's TextColor is the renderer's.
    bare.SetColor(0x123456);
    EXPECT_EQ(static_cast<TextColor&>(static_cast<TextRenderer&>(bare)).GetColor(), 0x123456u);
    EXPECT_EQ(static_cast<TextShadow&>(bare).GetColor(), 0x123456u);
}
