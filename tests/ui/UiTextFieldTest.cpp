// The editable text field: typing through its box, the leading zeros of a
// numeric field, the caret's blink and place, focus by click, and texts cut
// only between whole characters.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "TextRendererTestSupport.h"
#include "engine/WCanvas.h"
#include "engine/WTypes.h"
#include "support/MousePoint.h"
#include "ui/MenuWindow.h"
#include "ui/UiTextField.h"

using text_test::Pin;

namespace {

using RecordingField = text_test::Recorder<UiTextField>;

constexpr uint32_t kLeftTop = 0x01 | 0x04;

using input_test::Point;

class UiTextFieldTest : public ::testing::Test {
protected:
    void SetUp() override {
        font = text_test::MakeFont();
        Pin(*font, "0123456789abc", 10);
    }
    std::unique_ptr<RecordingField> Field(bool numeric) {
        auto f = std::make_unique<RecordingField>(&win, 10, 20, 120, 2 * font->GetHeight(), 1, nullptr, kLeftTop);
        f->TextRenderer::SetFont(font.get());
        f->TextShadow::SetFont(font.get());
        f->SetDepthX(0);
        f->SetDepthY(0);
        f->Box().SetNumeric(numeric ? 1 : 0);
        f->SetWidth(120);
        return f;
    }
    // Whether the caret line is drawn under the glyph at pen x (in the last draw).
    bool CaretUnder(const RecordingField& f, int penX) const {
        const int y = f.drawn.empty() ? 0 : f.drawn[0].y + font->GetHeight();
        return canvas.RemainingAt(penX + 2, y) != 255;
    }
    void Type(UiTextField& f, const char* bytes) {
        for (const char* p = bytes; *p; ++p) f.OnChar(WPARAM(uint8_t(*p)), 0);
    }

    std::unique_ptr<WFont> font;
    MenuWindow win{0, 0, 300, 200};
    WCanvas canvas{300, 200};
};

}  // namespace

TEST_F(UiTextFieldTest, NumericFieldDropsLeadingZerosBeforeTyping) {
    struct Case {
        const char* start;
        const char* typed;
        const char* text;
        int caret;
    } cases[] = {
        {"007", "5", "75", 2}, {"", "0", "0", 1}, {"0", "5", "5", 1}, {"000", "12", "12", 2}, {"40", "7", "407", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.start) + " + " + c.typed);
        auto f = Field(true);
        f->SetText(c.start);
        f->SetFocus(true);
        Type(*f, c.typed);
        EXPECT_STREQ(f->Box().text, c.text);
        EXPECT_EQ(f->Box().caret, c.caret);
        EXPECT_STREQ(f->GetText(), c.text);
    }
}

TEST_F(UiTextFieldTest, TextFieldKeepsLeadingZerosOfOtherTexts) {
    auto f = Field(false);
    f->SetText("007");
    f->SetFocus(true);
    Type(*f, "x");
    EXPECT_STREQ(f->Box().text, "007x");
}

TEST_F(UiTextFieldTest, KeysAndCharactersNeedTheFocus) {
    auto f = Field(false);
    f->SetText("ab");
    Type(*f, "c");
    f->OnKeyDown(EditBox::kKeyBack, 0);
    EXPECT_STREQ(f->Box().text, "ab");
    f->SetFocus(true);
    Type(*f, "c");
    f->OnKeyDown(EditBox::kKeyBack, 0);
    f->OnKeyDown(EditBox::kKeyBack, 0);
    EXPECT_STREQ(f->Box().text, "a");
    EXPECT_STREQ(f->GetText(), "a");
}

TEST_F(UiTextFieldTest, EmptyNumericFieldShowsZeroWithTheCaretUnderIt) {
    auto f = Field(true);
    f->SetFocus(true);
    f->Draw(&canvas);
    EXPECT_STREQ(f->GetText(), "0");
    ASSERT_EQ(f->drawn.size(), 1u);
    EXPECT_EQ(f->drawn[0].code, uint32_t('0'));
    EXPECT_TRUE(CaretUnder(*f, f->drawn[0].x));
}

TEST_F(UiTextFieldTest, CaretSitsUnderTheCharacterBeforeItAndBlinks17Of32) {
    auto f = Field(false);
    f->SetText("abc");
    f->SetFocus(true);
    f->OnKeyDown(EditBox::kKeyLeft, 0);  // caret after "ab"
    int shown = 0;
    for (int i = 0; i < 32; ++i) {
        canvas.Reset();
        f->drawn.clear();
        f->Draw(&canvas);
        ASSERT_EQ(f->drawn.size(), 3u);  // the text after the caret stays shown
        const bool underB = CaretUnder(*f, f->drawn[1].x);
        EXPECT_FALSE(CaretUnder(*f, f->drawn[0].x));
        EXPECT_FALSE(CaretUnder(*f, f->drawn[2].x));
        shown += underB ? 1 : 0;
    }
    EXPECT_EQ(shown, 17);

    f->SetFocus(false);
    for (int i = 0; i < 32; ++i) {
        canvas.Reset();
        f->drawn.clear();
        f->Draw(&canvas);
        EXPECT_FALSE(CaretUnder(*f, f->drawn[1].x));
    }
}

TEST_F(UiTextFieldTest, LongTextKeepsItsFirst255BytesAndScrollsToTheCaret) {
    auto f = Field(false);
    const std::string text(300, 'a');
    f->SetText(text.c_str());
    EXPECT_EQ(f->Box().Length(), 255);
    EXPECT_EQ(f->Box().caret, 255);
    EXPECT_EQ(f->Box().scroll, 255 - f->Box().visible_chars);
    EXPECT_GT(f->Box().visible_chars, 0);
}

TEST_F(UiTextFieldTest, LabelCutsOnlyBetweenWholeCharacters) {
    // Chinese characters are three bytes: the 20-byte label holds six of them.
    struct Case {
        const char* text;
        size_t shown;
    } cases[] = {
        {"一二三四五六七", 18},
        {"a一二三四五六七", 19},
        {"ab一二三四五六七", 17},
        {"abc", 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto f = Field(false);
        f->SetWidth(1000);  // no scrolling: the label's size decides
        f->SetText(c.text);
        EXPECT_STREQ(f->Box().text, c.text);
        EXPECT_EQ(std::strlen(f->GetText()), c.shown);
        EXPECT_EQ(std::strncmp(f->GetText(), c.text, c.shown), 0);
    }
}

TEST_F(UiTextFieldTest, TypedMultiByteCharacterGoesInWholeAndBackspaceTakesItWhole) {
    auto f = Field(false);
    f->SetFocus(true);
    Type(*f, "a");
    const char* zhong = "中";
    f->OnChar(WPARAM(uint8_t(zhong[0])), 0);
    f->OnChar(WPARAM(uint8_t(zhong[1])), 0);
    EXPECT_STREQ(f->GetText(), "a");  // half a character is never shown
    f->OnChar(WPARAM(uint8_t(zhong[2])), 0);
    EXPECT_STREQ(f->GetText(), "a中");
    f->OnKeyDown(EditBox::kKeyBack, 0);
    EXPECT_STREQ(f->GetText(), "a");
    EXPECT_EQ(f->Box().caret, 1);
}

TEST_F(UiTextFieldTest, ClickFocusesOnlyInsideTheBoxAndStartsThePulse) {
    struct Case {
        int x, y;
        int result;
    } cases[] = {
        {10, 20, 1}, {130, 20, 1}, {50, 30, 1}, {9, 20, 0}, {131, 25, 0}, {50, 19, 0}, {50, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        auto f = Field(false);
        EXPECT_EQ(f->OnMouseMove(0, Point(c.x, c.y)), 0);
        EXPECT_EQ(f->OnLButtonDown(0, Point(c.x, c.y)), c.result);
        EXPECT_EQ(f->HasKeyFocus(), c.result == 1);
        EXPECT_EQ(f->IsActive(), c.result == 1);
    }
}

TEST_F(UiTextFieldTest, PulseMovesTheColourWhileFocusedAndEnterRestoresIt) {
    auto f = Field(false);
    f->SetTextColor(0x404040);
    f->SetText("a");
    f->SetFocus(true);
    f->Draw(&canvas);
    f->Draw(&canvas);
    EXPECT_EQ(f->GetColor(), 0x484848u);
    EXPECT_EQ(f->drawn.back().colour, 0x484848u);
    f->OnKeyDown(UiTextField::kKeyEnter, 0);
    EXPECT_EQ(f->GetColor(), 0x404040u);
}
