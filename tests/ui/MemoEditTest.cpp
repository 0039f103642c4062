// The memo edit: wrapping between words by columns and at line feeds, "^N", the 128-line and
// byte limits, caret movement over wrapped lines and multi-byte characters,
// read-only mode, clicks and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ChatFixtures.h"
#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "support/DrawnGlyphs.h"
#include "support/GlobalsFixture.h"
#include "ui/MemoEdit.h"

using namespace chat_test;

namespace {

constexpr int kX = 10, kY = 20, kW = 60, kH = 36;  // 10 columns, 3 lines shown

class MemoEditTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        memo = std::make_unique<MemoEdit>(nullptr, kX, kY, kW, kH);
        memo->focused = 1;
    }
    void TearDown() override {
        memo.reset();
        GlobalsFixture::TearDown();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int i = 0; i < MemoEdit::kMaxLines && memo->LineStart(i) >= 0; ++i)
            out.push_back(std::string(memo->text + memo->LineStart(i), memo->text + memo->LineEnd(i)));
        return out;
    }
    void Type(const std::string& s) {
        for (char c : s) memo->OnChar(uint8_t(c), 0);
    }
    void Key(int key, int times = 1) {
        for (int i = 0; i < times; ++i) memo->OnKeyDown(key, 0);
    }
    // How many of a letter a line holds: the glyphs' widths within the field
    // less the caret's room after them.
    static int PerLine(uint32_t code) {
        const int w = FieldGlyphWidth(code);
        EXPECT_GT(w, 0);
        return w > 0 ? (kW - MemoEdit::kEndCaretRoom) / w : 1;
    }
    std::unique_ptr<MemoEdit> memo;
};

TEST_F(MemoEditTest, TextsWrapByGlyphWidthsAndLineFeeds) {
    EXPECT_EQ(memo->visible_lines, 3);
    const int a = PerLine('a'), zhong = PerLine(0x4E2D);
    ASSERT_GE(zhong, 2);
    ASSERT_GT(a, zhong) << "a Latin letter is narrower than a Chinese one";
    const std::string line(size_t(a), 'a');
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {""}},
        {"^N is a line feed", "a^Nb", {"a", "b"}},
        {"a real line feed", "a\nb\n", {"a", "b", ""}},
        {"Latin wraps at the field's width", line + "aaa", {line, "aaa"}},
        {"words stay whole", "the quick brown fox", {"the quick ", "brown fox"}},
        {"a word wider than a line breaks inside", "ab " + line + "aa", {"ab ", line, "aa"}},
        {"a line feed after a wrapped word", "one two three\nfour", {"one two ", "three", "four"}},
        {"wide characters take their width", Repeat("中", zhong + 2), {Repeat("中", zhong), Repeat("中", 2)}},
        {"mixed", "a" + Repeat("中", zhong + 1), {"a" + Repeat("中", zhong), "中"}},
        {"a lone caret stays", "x^y^", {"x^y^"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memo->SetText(c.text.c_str());
        EXPECT_EQ(Lines(), c.lines);
        EXPECT_EQ(memo->used_lines, int(c.lines.size()));
        EXPECT_EQ(memo->caret, memo->Length());
        EXPECT_EQ(memo->caret_line, int(c.lines.size()) - 1);
    }
}

TEST_F(MemoEditTest, LimitsOfLinesAndBytes) {
    memo->SetText(Repeat("x^N", 200).c_str());
    EXPECT_EQ(memo->used_lines, 128);
    EXPECT_EQ(Lines().back(), "x");  // nothing hides beyond the last line
    EXPECT_EQ(memo->first_line, 128 - 3);
    MemoEdit wide(nullptr, 0, 0, 600, 36);  // far more than 10 letters a line
    wide.focused = 1;
    wide.SetText(std::string(2000, 'a').c_str());
    EXPECT_EQ(wide.Length(), 1279);
    wide.SetText((std::string(1277, 'a') + "中").c_str());
    EXPECT_EQ(wide.Length(), 1277);  // never half a character

    const int w = PerLine('W');
    memo->SetText(std::string(size_t(127 * w), 'W').c_str());
    ASSERT_EQ(memo->used_lines, 127);
    Type(std::string(20, 'W'));
    EXPECT_EQ(memo->Length(), 127 * w + 1);  // the 128th line is full at once
    EXPECT_EQ(memo->used_lines, 128);
    wide.SetText(std::string(1270, 'b').c_str());
    for (int i = 0; i < 20; ++i) wide.OnChar('c', 0);
    EXPECT_EQ(wide.Length(), 1278);
    memo->SetText(Repeat("x^N", 127).c_str());  // 128 lines in use
    Type("y");
    EXPECT_EQ(memo->used_lines, 128);
    EXPECT_EQ(Lines().back(), "");
}

TEST_F(MemoEditTest, TheCaretMovesOverLinesAndCharacters) {
    memo->SetText("abcdefghij中文xy\nline2\nz");
    // Lines: "abcdefghij", "中文xy", "line2", "z".
    ASSERT_EQ(Lines().size(), 4u);
    Key(MemoEdit::kKeyHome);
    EXPECT_EQ(memo->caret, memo->LineStart(3));
    Key(MemoEdit::kKeyUp);
    EXPECT_EQ(memo->caret_line, 2);
    EXPECT_EQ(memo->caret, memo->LineStart(2));
    Key(MemoEdit::kKeyEnd);
    EXPECT_EQ(memo->caret, memo->LineEnd(2));  // before the line feed
    Key(MemoEdit::kKeyUp);
    EXPECT_EQ(memo->caret_line, 1);
    EXPECT_EQ(memo->caret, memo->LineStart(1) + 3);  // column 5 of "中文xy" falls inside 文: its start
    Key(MemoEdit::kKeyLeft);
    EXPECT_EQ(memo->caret, memo->LineStart(1));
    Key(MemoEdit::kKeyLeft);
    EXPECT_EQ(memo->caret_line, 0);
    EXPECT_EQ(memo->caret, 9);
    Key(MemoEdit::kKeyRight, 2);
    EXPECT_EQ(memo->caret, 13);  // over 中 whole
    EXPECT_EQ(memo->caret_line, 1);
    Key(MemoEdit::kKeyDown, 5);
    EXPECT_EQ(memo->caret_line, 3);
    EXPECT_LE(memo->caret, memo->Length());
    Key(MemoEdit::kKeyPageUp);
    EXPECT_EQ(memo->first_line, 0);
    EXPECT_LE(memo->caret_line, 2);
    Key(MemoEdit::kKeyPageDown);
    EXPECT_EQ(memo->first_line, 3);
    EXPECT_EQ(memo->caret_line, 3);
}

TEST_F(MemoEditTest, TypingDeletingAndNewLines) {
    Type("ab中");
    EXPECT_EQ(std::string(memo->text), "ab中");
    Key(MemoEdit::kKeyBack);
    EXPECT_EQ(std::string(memo->text), "ab");
    memo->OnChar(MemoEdit::kCharEnter, 0);
    Type("c");
    EXPECT_EQ(Lines(), (std::vector<std::string>{"ab", "c"}));
    EXPECT_EQ(memo->caret_line, 1);
    Key(MemoEdit::kKeyHome);
    Key(MemoEdit::kKeyBack);  // joins the lines
    EXPECT_EQ(Lines(), (std::vector<std::string>{"abc"}));
    Key(MemoEdit::kKeyHome);
    Key(MemoEdit::kKeyDelete);
    EXPECT_EQ(std::string(memo->text), "bc");
    Type(std::string(20, 'z'));
    EXPECT_EQ(memo->used_lines, 3);
    EXPECT_EQ(memo->caret_line, 2);

    memo->Clear();
    WClipboard_SetText("one\r\ntwo\x01");
    memo->OnChar(MemoEdit::kCharPaste, 0);
    EXPECT_EQ(Lines(), (std::vector<std::string>{"one", "two"}));
    memo->OnChar(MemoEdit::kCharCopy, 0);
    EXPECT_EQ(WClipboard_GetText(), "one\ntwo");
}

TEST_F(MemoEditTest, ReadOnlyMemosDoNotChange) {
    memo->SetText("fixed");
    memo->read_only = 1;
    Type("x");
    Key(MemoEdit::kKeyBack);
    Key(MemoEdit::kKeyHome);
    Key(MemoEdit::kKeyDelete);
    EXPECT_EQ(std::string(memo->text), "fixed");
    memo->focused = 0;
    EXPECT_EQ(memo->OnLButtonDown(kX + 5, kY + 5), 0);
    EXPECT_EQ(memo->focused, 0);
}

TEST_F(MemoEditTest, ClicksPlaceTheCaret) {
    memo->SetText("abcdef\n中文字\nxyz\nlast");
    memo->first_line = 0;
    EXPECT_EQ(memo->OnLButtonDown(kX - 1, kY), 0);
    EXPECT_EQ(memo->OnLButtonDown(kX + 13, kY + 1), 1);
    EXPECT_EQ(memo->caret, 2);
    memo->OnLButtonDown(kX + 20, kY + 13);  // line 1, column 3: inside 文
    EXPECT_EQ(memo->caret, memo->LineStart(1) + 3);
    memo->OnLButtonDown(kX + kW, kY + 25);  // past the end of "xyz"
    EXPECT_EQ(memo->caret, memo->LineEnd(2));
    memo->SetText("one");
    memo->OnLButtonDown(kX + 5, kY + 30);  // below the last line
    EXPECT_EQ(memo->caret, 3);

    SetEditFocus(memo.get(), kEditKindMemo);
    memo.reset();  // a memo that goes gives the keyboard back
    EXPECT_EQ(g_focusEdit, nullptr);
}

// In the game the presented area lies off the canvas's corner (the view's
// margin): a press, in points of that area, lands where the memo was drawn.
TEST_F(MemoEditTest, APressCountsInThePresentedAreaWhereverItLiesOnTheCanvas) {
    memo->SetText("abc");
    WCanvas canvas(992, 728);
    canvas.MoveTo(96, 64);
    memo->Draw(&canvas, 96, 64);
    EXPECT_EQ(memo->OnLButtonDown(kX + 1, kY + 2), 1);
    EXPECT_EQ(memo->caret, 0);
    memo->OnLButtonDown(kX + kW - 2, kY + 2);  // right of the text
    EXPECT_EQ(memo->caret, 3);
}

// The blinking caret underlines its own line inside that line's box: never
// over the top row of the line below, where a tall letter starts.
TEST_F(MemoEditTest, TheCaretLiesInsideItsOwnLine) {
    memo->SetText("ab\nHd\nlk");
    struct Case {
        const char* name;
        int caret, line;
    } cases[] = {
        {"at the end of the first line", 2, 0},
        {"inside the second line", 4, 1},
        {"at the end of the text", 8, 2},
    };
    // The pixels the caret adds: the memo drawn with it blinking on and off.
    auto draw = [&](bool caret) {
        WCanvas canvas(100, 80);
        canvas.Clear(0);
        memo->focused = caret ? 1 : 0;
        memo->blink = 0;
        memo->Draw(&canvas, 0, 0);
        canvas.Clear(0);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) pixels.push_back(canvas.PixelAt(x, y));
        return pixels;
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        memo->caret = c.caret;
        memo->caret_line = c.line;
        const std::vector<uint16_t> on = draw(true), off = draw(false);
        int top = 80, bottom = -1;
        for (size_t i = 0; i < on.size(); ++i)
            if (on[i] != off[i]) {
                top = std::min(top, int(i / 100));
                bottom = std::max(bottom, int(i / 100));
            }
        ASSERT_GE(bottom, 0) << "no caret drawn";
        EXPECT_GE(top, kY + c.line * MemoEdit::kFontHeight);
        EXPECT_LT(bottom, kY + (c.line + 1) * MemoEdit::kFontHeight) << "the caret runs into the line below";
    }
}

TEST_F(MemoEditTest, DrawsEveryShownLine) {
    WCanvas canvas(100, 80);
    memo->SetText("ab\n中文\n\nlong line here");
    EXPECT_EQ(memo->Draw(&canvas, 2, 3), 1);
    memo->outline = 0;
    memo->colour = 0xFF0000;
    memo->Draw(&canvas, 0, 0);
    EXPECT_EQ(memo->geom.last_x, kX);
}

// Wide letters (W, Chinese characters) wrap by the widths the memo draws them
// with: typed in, the caret moved over them, each shown line is drawn whole
// inside the field, and the caret's line is one of the rows shown.
TEST_F(MemoEditTest, WideLettersWrapInsideTheFieldWithTheCaretInView) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a row of W", std::string(40, 'W')},
        {"Chinese characters", Repeat("\xe4\xb8\xad", 20)},
        {"words of W", "WWW WWWW WW WWWWW W WWWW"},
        {"mixed", "aW\xe4\xb8\xadW mm\xe4\xb8\xad\xe4\xb8\xad WWWWWWW\rx"},
    };
    const DrawnGlyphs::Rect field{kX, kY, kW, kH};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        memo->Clear();
        Type(c.text);
        std::string typed = c.text;
        std::replace(typed.begin(), typed.end(), '\r', '\n');  // Enter starts a line
        ASSERT_EQ(std::string(memo->text), typed);
        const int moves[] = {0,
                             MemoEdit::kKeyHome,
                             MemoEdit::kKeyUp,
                             MemoEdit::kKeyUp,
                             MemoEdit::kKeyEnd,
                             MemoEdit::kKeyUp,
                             MemoEdit::kKeyUp,
                             MemoEdit::kKeyRight,
                             MemoEdit::kKeyRight,
                             MemoEdit::kKeyDown,
                             MemoEdit::kKeyDown,
                             MemoEdit::kKeyDown,
                             MemoEdit::kKeyEnd,
                             MemoEdit::kKeyLeft,
                             MemoEdit::kKeyLeft,
                             MemoEdit::kKeyLeft,
                             MemoEdit::kKeyBack};
        for (const int key : moves) {
            if (key) Key(key);
            SCOPED_TRACE("after key " + std::to_string(key) + ", caret " + std::to_string(memo->caret) + " on line " +
                         std::to_string(memo->caret_line));
            EXPECT_GE(memo->caret_line, memo->first_line);
            EXPECT_LT(memo->caret_line, memo->first_line + memo->visible_lines) << "the caret's line is not shown";
            WCanvas canvas(200, 120);
            DrawnGlyphs drawn;
            memo->Draw(&canvas, 0, 0);
            for (const DrawnGlyphs::Glyph& g : drawn.LettersOutside(field))
                ADD_FAILURE() << "letter " << g.code << " at x " << g.x << ".." << g.x + g.w << " runs past the field ("
                              << kX << ".." << kX + kW << ")";
            // Each shown line drew all its letters.
            for (int line = memo->first_line; line < memo->first_line + memo->visible_lines; ++line) {
                if (memo->LineStart(line) < 0) break;
                int letters = 0;
                for (int i = memo->LineStart(line); i < memo->LineEnd(line); i += uint8_t(memo->text[i]) < 0x80 ? 1 : 3)
                    letters += memo->text[i] != ' ';
                const int top = kY + (line - memo->first_line) * MemoEdit::kFontHeight;
                int drawnInRow = 0;
                for (const DrawnGlyphs::Glyph& g : drawn.Letters())
                    drawnInRow += g.y + g.h / 2 >= top && g.y + g.h / 2 < top + MemoEdit::kFontHeight;
                EXPECT_EQ(drawnInRow, letters) << "line " << line << " is not drawn whole";
            }
        }
    }
}

}  // namespace
