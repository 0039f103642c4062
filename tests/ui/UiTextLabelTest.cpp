// Text labels: the bounded text buffer, the exclusive style groups, where the
// text goes for each alignment and margin, fitting, the border and the drawing
// without a font.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TextRendererTestSupport.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "ui/MenuWindow.h"
#include "ui/UiTextLabel.h"

using text_test::Codes;
using text_test::Pin;

namespace {

using RecordingLabel = text_test::Recorder<UiTextLabel>;

constexpr int kWinX = 100, kWinY = 50;  // window position
constexpr int kLx = 10, kLy = 20;       // label position inside it
constexpr int kSx = kWinX + kLx, kSy = kWinY + kLy;

class UiTextLabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = text_test::MakeFont();
        Pin(*font, "abcdefghij", 10);
        Pin(*font, "中文", 20);
        F = font->GetHeight();
        ASSERT_GT(F, 4);
    }
    // A label drawn glyph by glyph (alpha below 255) so every glyph is recorded.
    std::unique_ptr<RecordingLabel> Label(int w, int h, uint32_t style, const char* text) {
        auto l = std::make_unique<RecordingLabel>(&win, kLx, kLy, w, h, nullptr, style);
        l->TextRenderer::SetFont(font.get());
        l->SetAlpha(200);
        l->SetText(text);
        return l;
    }
    std::unique_ptr<WFont> font;
    int F = 0;
    MenuWindow win{kWinX, kWinY, 300, 200};
    WCanvas canvas{500, 300};
};

}  // namespace

TEST_F(UiTextLabelTest, TextIsCutToTheCapacity) {
    UiTextLabel l(&win, 0, 0, 50, 20);
    EXPECT_EQ(l.GetCapacity(), 20);
    EXPECT_STREQ(l.GetText(), "");
    EXPECT_EQ(l.GetTextColor(), 0xFFFFFFu);
    EXPECT_EQ(l.GetColor(), 0u);
    EXPECT_EQ(l.TextRenderer::GetFont(), nullptr);
    EXPECT_EQ(l.SetText("abcdefghijklmnopqrstuvwxyz0123"), 0);  // 30 bytes
    EXPECT_STREQ(l.GetText(), "abcdefghijklmnopqrs");
    // Never half a character: seven three-byte characters keep six.
    l.SetText("中文中文中文中");
    EXPECT_STREQ(l.GetText(), "中文中文中文");
    EXPECT_EQ(l.SetText(nullptr), 3);
    EXPECT_STREQ(l.GetText(), "中文中文中文");
    l.SetText("");
    EXPECT_STREQ(l.GetText(), "");

    l.SetText("hello");
    char out[8];
    std::memset(out, 'x', sizeof out);
    EXPECT_EQ(l.CopyText(out, 4), 0);
    EXPECT_STREQ(out, "hel");
    EXPECT_EQ(l.CopyText(nullptr, 4), 3);

    // A capacity beyond the buffer never lets the text outgrow it.
    l.SetCapacity(100);
    EXPECT_EQ(l.GetCapacity(), 100);
    const std::string longText(60, 'q');
    l.SetText(longText.c_str());
    EXPECT_EQ(std::strlen(l.GetText()), 19u);
    l.SetCapacity(5);
    l.SetText("abcdefgh");
    EXPECT_STREQ(l.GetText(), "abcd");
}

TEST_F(UiTextLabelTest, AddingStyleBitsClearsTheirGroup) {
    const struct {
        uint32_t start, bits;
        int op;
        uint32_t want;
    } cases[] = {
        {0x21, 0x04, 2, 0x05},                              // top replaces vertically centred
        {0x0D, 0x20, 2, 0x29},                              // middle replaces top, bottom stays
        {0x24, 0x08, 2, 0x08},    {0x11, 0x02, 2, 0x02},    // right replaces centre and left
        {0x203, 0x100, 2, 0x103},                           // 0x13 untouched by 0x100: only 0x300 is cleared
        {0x80, 0x40, 2, 0x40},    {0x45, 0x400, 2, 0x445},  // the border is in no group
        {0x25, 0x04, 1, 0x04},                              // other ops go straight to the base
        {0x25, 0x05, 4, 0x05},    {0x25, 0x04, 3, 0x25},
    };
    for (const auto& c : cases) {
        UiTextLabel l(&win, 0, 0, 50, 20, nullptr, c.start);
        l.ModifyStyle(c.bits, c.op);
        EXPECT_EQ(l.GetStyle(), c.want) << std::hex << c.start << " + " << c.bits << " op " << c.op;
    }
}

TEST_F(UiTextLabelTest, AlignmentAndMarginsPlaceTheText) {
    const int w = 100, h = 3 * F;
    const int q = F / 4;
    const struct {
        uint32_t style;
        int x, y;
    } cases[] = {
        {0x01, kSx + 3, kSy + h - F - q},                   // left, bottom by default
        {0x01 | 0x04, kSx + 3, kSy + q},                    // top
        {0x01 | 0x04 | 0x800, kSx + 3, kSy},                // top without margin
        {0x01 | 0x20, kSx + 3, kSy + (h >> 1) - (F >> 1)},  // vertically centred
        {0x01 | 0x24, kSx + 3, kSy + (h >> 1) - (F >> 1)},  // 0x20 wins over 0x04
        {0x01 | 0x20 | 0x800, kSx + 3, kSy + (h >> 1)},
        {0x02 | 0x04, kSx + w - 3 - 20, kSy + q},  // right: "ab" ends 3 from the edge
        {0x02 | 0x04 | 0x800, kSx + w - 20, kSy},
        {0x10 | 0x04, kSx + w / 2 - 10, kSy + q},  // centred
        {0x04, kSx + w / 2 - 10, kSy + q},         // neither left nor right: centred
    };
    for (const auto& c : cases) {
        auto l = Label(w, h, c.style, "ab");
        EXPECT_EQ(l->Draw(&canvas), 0);
        ASSERT_EQ(l->DrawnCodes(), Codes("ab")) << std::hex << c.style;
        EXPECT_EQ(l->drawn[0].x, c.x) << std::hex << c.style;
        EXPECT_EQ(l->drawn[0].y, c.y) << std::hex << c.style;
        EXPECT_EQ(l->drawn[0].alpha, 200);
        EXPECT_EQ(l->drawn[0].colour, 0xFFFFFFu);  // the label's text colour
    }
}

TEST_F(UiTextLabelTest, TextReachingIntoTheBottomMarginIsNotDrawn) {
    const int q = F / 4;
    const struct {
        uint32_t style;
        int h;
        bool drawn;
    } cases[] = {
        {0x04, F + 2 * q - 1, false},  // top with margins needs F + 2 (F / 4)
        {0x04, F + 2 * q, true},
        {0x08, 1, true},  // bottom with margins always draws
        {0x08, F, true},
        {0x04 | 0x800, F + q - 1, false},
        {0x04 | 0x800, F + q, true},
        {0x08 | 0x800, 4 * F, false},  // the test keeps its margin even without margins
    };
    for (const auto& c : cases) {
        auto l = Label(100, c.h, 0x01 | c.style, "ab");
        EXPECT_EQ(l->Render(&canvas, 0, 200), 0);
        EXPECT_EQ(!l->drawn.empty(), c.drawn) << std::hex << c.style << std::dec << " h " << c.h;
    }
}

TEST_F(UiTextLabelTest, FittingKeepsWhatFitsUnlessDrawnWhole) {
    // "abcdefg" is 70 wide in a 60-wide label.
    auto left = Label(60, 3 * F, 0x01, "abcdefg");
    left->Draw(&canvas);
    EXPECT_EQ(left->DrawnCodes(), Codes("abcde"));  // 50 + 3 < 60; 60 + 3 is not
    auto whole = Label(60, 3 * F, 0x01 | 0x100, "abcdefg");
    whole->Draw(&canvas);
    EXPECT_EQ(whole->DrawnCodes(), Codes("abcdefg"));

    // Right-aligned: the end of the text, ending 3 pixels from the right edge.
    auto right = Label(60, 3 * F, 0x02, "abcdefg");
    right->Draw(&canvas);
    EXPECT_EQ(right->DrawnCodes(), Codes("cdefg"));
    EXPECT_EQ(right->drawn.back().x + 10, kSx + 60 - 3);
    auto rightWhole = Label(60, 3 * F, 0x02 | 0x100, "abcdefg");
    rightWhole->Draw(&canvas);
    EXPECT_EQ(rightWhole->DrawnCodes(), Codes("abcdefg"));
    EXPECT_EQ(rightWhole->drawn.front().x, kSx + 60 - 3 - 70);

    // Double-width characters are kept or dropped whole.
    auto wide = Label(48, 3 * F, 0x01, "中文a");
    wide->Draw(&canvas);
    EXPECT_EQ(wide->DrawnCodes(), Codes("中文"));  // 40 + 3 < 48, 50 + 3 is not
    auto narrow = Label(43, 3 * F, 0x01, "中文a");
    narrow->Draw(&canvas);
    EXPECT_EQ(narrow->DrawnCodes(), Codes("中"));

    auto centred = Label(60, 3 * F, 0x10, "abcdefghij");
    centred->Draw(&canvas);
    EXPECT_EQ(centred->DrawnCodes(), Codes("defgh"));
}

TEST_F(UiTextLabelTest, BorderAndMissingFont) {
    constexpr uint32_t kBorder = 0x00FF00;
    auto l = Label(20, 4 * F, 0x400 | 0x01, "");
    l->SetColor(kBorder);
    EXPECT_EQ(l->Render(&canvas, 0, 255), 0);
    const uint16_t px = RgbToPixel(kBorder);
    const int w = 20, h = 4 * F;
    // Top and left from the corner, bottom and right back from the far corner.
    EXPECT_EQ(canvas.PixelAt(kSx, kSy), px);
    EXPECT_EQ(canvas.PixelAt(kSx + w - 1, kSy), px);
    EXPECT_EQ(canvas.PixelAt(kSx, kSy + h - 1), px);
    EXPECT_EQ(canvas.PixelAt(kSx + w, kSy + h), px);
    EXPECT_EQ(canvas.PixelAt(kSx + 1, kSy + h), px);
    EXPECT_EQ(canvas.PixelAt(kSx + w, kSy + 1), px);
    EXPECT_EQ(canvas.RemainingAt(kSx + 5, kSy + 5), 255);  // inside stays uncovered

    // Without a font nothing is drawn, not even the border.
    WCanvas blank(500, 300);
    UiTextLabel bare(&win, kLx, kLy, 20, 4 * F, nullptr, 0x400);
    bare.SetText("ab");
    EXPECT_EQ(bare.Draw(&blank), 3);
    EXPECT_EQ(blank.RemainingAt(kSx, kSy), 255);
    EXPECT_EQ(l->Draw(nullptr), 3);
}

TEST_F(UiTextLabelTest, FontConstructorAndPositionThroughParent) {
    UiTextLabel parent(&win, 5, 6, 200, 100);
    UiTextLabel child(&win, 7, 8, 100, 4 * F, font.get(), &parent, 0x05);
    EXPECT_EQ(child.TextRenderer::GetFont(), font.get());
    EXPECT_EQ(child.GetStyle(), 0x05u);
    text_test::Recorder<UiTextLabel> rec(&win, 7, 8, 100, 4 * F, &parent, 0x05);
    rec.TextRenderer::SetFont(font.get());
    rec.SetText("a");
    rec.SetAlpha(9);
    rec.Draw(&canvas);
    ASSERT_EQ(rec.drawn.size(), 1u);
    EXPECT_EQ(rec.drawn[0].x, kWinX + 5 + 7 + 3);
    EXPECT_EQ(rec.drawn[0].y, kWinY + 6 + 8 + F / 4);
}
