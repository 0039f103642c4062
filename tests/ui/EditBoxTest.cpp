// The single-line edit box: the length limit by width, numeric and password
// modes, whole-character typing of UTF-8 gathered from single-byte character
// messages, caret movement and deletion over multi-byte characters, select-all,
// the clipboard, submit, clicks, and what its two draws put on a canvas.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "engine/WPixel.h"
#include "engine/WTypes.h"
#include "ui/EditBox.h"

namespace {

// 54 pixels with the 12-pixel font: 9 bytes shown and taken.
constexpr int kBoxW = 54;
const char* const kZhong = "\xE4\xB8\xAD";  // a three-byte character
const char* const kE = "\xC3\xA9";          // a two-byte character

class EditBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_focusEdit = nullptr;
        WClipboard_SetText("");
        std::memset(g_editBoxText, 0, sizeof g_editBoxText);
    }
    void TearDown() override {
        g_focusEdit = nullptr;
        WClipboard_SetText("");
    }

    static std::unique_ptr<EditBox> MakeBox(int w = kBoxW, int maximum = 0) {
        auto box = std::make_unique<EditBox>(nullptr, 10, 20, w, 16, maximum);
        box->focused = 1;
        return box;
    }
    // Characters as the window messages bring them: one byte each.
    static void Type(EditBox& box, const std::string& s) {
        for (unsigned char c : s) box.OnChar(c, 0);
    }
    static bool TailIsClear(const EditBox& box) {
        for (int i = box.Length(); i < EditBox::kTextSize; ++i)
            if (box.text[i] != 0) return false;
        return true;
    }
};

TEST_F(EditBoxTest, ConstructionAndWidthLimit) {
    auto box = MakeBox();
    EXPECT_EQ(box->FontHeight(), 12);
    EXPECT_EQ(box->visible_chars, 9);
    EXPECT_EQ(box->Limit(), 9);
    EXPECT_EQ(box->colour, 0xFFFFFFu);
    EXPECT_EQ(box->Length(), 0);
    EXPECT_EQ(box->sel_bitmap.GetW(), 8);
    EXPECT_EQ(box->sel_bitmap.GetH(), 16);
    EXPECT_FALSE(box->on_enter);

    Type(*box, "abcdefghij");
    EXPECT_STREQ(box->text, "abcdefghi");
    EXPECT_EQ(box->caret, 9);

    // A positive maximum means the whole buffer; a wide box is held to 255.
    EXPECT_EQ(MakeBox(kBoxW, 5)->Limit(), 255);
    EXPECT_EQ(MakeBox(2000)->Limit(), 255);
    auto big = MakeBox(kBoxW, 1);
    Type(*big, std::string(300, 'x'));
    EXPECT_EQ(big->Length(), 255);
    EXPECT_EQ(big->caret, 255);
    // The view follows the caret: eight 6-pixel letters and the start of the
    // caret after them fill the 54 pixels.
    EXPECT_EQ(big->caret - big->scroll, 8);
}

TEST_F(EditBoxTest, NumericModeAndMaximum) {
    auto box = MakeBox();
    box->SetNumeric(1);
    box->SetMaxValue(99);
    Type(*box, "1a-2 3");
    EXPECT_STREQ(box->text, "99");
    EXPECT_EQ(box->caret, 2);

    box->SetText("500");
    EXPECT_STREQ(box->text, "99");
    box->SetText("42");
    EXPECT_STREQ(box->text, "42");
    // A number past the int range does not wrap below the maximum.
    box->SetText("99999999999999999999");
    EXPECT_STREQ(box->text, "99");

    // A maximum of 0 holds the box at 0 (nothing to give is nothing to type);
    // only a box without a maximum takes any number, up to the int range.
    box->SetMaxValue(0);
    box->Clear();
    Type(*box, "123456");
    EXPECT_STREQ(box->text, "0");
    box->SetMaxValue(EditBox::kNoMaxValue);
    box->Clear();
    Type(*box, "123456");
    EXPECT_STREQ(box->text, "123456");
}

TEST_F(EditBoxTest, TheNumberABoxHoldsNeverWraps) {
    struct Case {
        const char* typed;
        int max;
        const char* text;
        int number;
    } cases[] = {
        {"", EditBox::kNoMaxValue, "", 0},
        {"4294967299", EditBox::kNoMaxValue, "2147483647", INT32_MAX},
        {"99999999999999999999999", EditBox::kNoMaxValue, "2147483647", INT32_MAX},
        {"2147483647", EditBox::kNoMaxValue, "2147483647", INT32_MAX},
        {"4294967299", 5000, "5000", 5000},
        {"5000", 5000, "5000", 5000},
        {"7", 0, "0", 0},
        {"12", -7, "12", 12},  // any negative maximum is none
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        auto box = MakeBox(400);
        box->SetNumeric(1);
        box->SetMaxValue(c.max);
        Type(*box, c.typed);
        EXPECT_STREQ(box->text, c.text);
        EXPECT_EQ(box->Number(), c.number);
        box->SetText(c.typed);  // a text set by a window is held the same way
        EXPECT_STREQ(box->text, c.text);
    }
}

TEST_F(EditBoxTest, MultiByteCharactersGoInWholeOrNotAtAll) {
    struct Case {
        const char* name;
        std::string before;  // typed first
        std::string typed;
        std::string expect;
    } cases[] = {
        {"three bytes gathered", "ab", kZhong, std::string("ab") + kZhong},
        {"exactly three bytes of room", "abcdef", kZhong, std::string("abcdef") + kZhong},
        {"two bytes of room refuse three", "abcdefg", kZhong, "abcdefg"},
        {"two bytes of room take two", "abcdefg", kE, std::string("abcdefg") + kE},
        {"one byte of room refuses two", "abcdefgh", kE, "abcdefgh"},
        {"broken off by a plain byte", "", std::string("\xE4\xB8") + "x", "x"},
        {"stray continuation byte", "", "\xB8x", "x"},
        {"invalid lead byte", "",
         "\xFF"
         "y",
         "y"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto box = MakeBox();
        Type(*box, c.before);
        Type(*box, c.typed);
        EXPECT_EQ(std::string(box->text), c.expect);
        EXPECT_EQ(box->caret, box->Length());
        EXPECT_NE(box->CharClass(box->caret), -1);
    }

    // Typed in the middle: the bytes after the caret move right.
    auto box = MakeBox();
    Type(*box, "ab");
    box->CaretLeft();
    Type(*box, kZhong);
    EXPECT_EQ(std::string(box->text), std::string("a") + kZhong + "b");
    EXPECT_EQ(box->caret, 4);
}

TEST_F(EditBoxTest, CharClassAndScrollStart) {
    auto box = MakeBox(kBoxW, 1);
    box->SetText((std::string("a") + kZhong + kE).c_str());  // a | 3 bytes | 2 bytes
    const int expect[] = {1, 0, -1, -1, 0, -1, 1, 1};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(box->CharClass(i), expect[i]) << i;
    EXPECT_EQ(box->CharClass(-1), 1);

    const int starts[][2] = {{0, 0}, {1, 1}, {2, 1}, {3, 1}, {4, 4}, {5, 4}, {6, 6}, {40, 6}};
    for (const auto& s : starts) {
        box->scroll = s[0];
        EXPECT_EQ(box->GetScrollStart(), s[1]) << s[0];
    }
}

TEST_F(EditBoxTest, CaretMovesAndDeletesWholeCharacters) {
    auto box = MakeBox();
    const std::string t = std::string("a") + kZhong + "b";
    box->SetText(t.c_str());
    EXPECT_EQ(box->caret, 5);

    box->CaretLeft();
    EXPECT_EQ(box->caret, 4);
    box->CaretLeft();
    EXPECT_EQ(box->caret, 1);
    box->CaretLeft();
    box->CaretLeft();
    EXPECT_EQ(box->caret, 0);
    box->CaretRight();
    EXPECT_EQ(box->caret, 1);
    box->CaretRight();
    EXPECT_EQ(box->caret, 4);

    // Backspace after the three-byte character takes all three.
    box->Backspace();
    EXPECT_STREQ(box->text, "ab");
    EXPECT_EQ(box->caret, 1);
    EXPECT_TRUE(TailIsClear(*box));

    // Delete before it takes all three and leaves the caret.
    box->SetText(t.c_str());
    box->CaretHome();
    box->CaretRight();
    box->Delete();
    EXPECT_STREQ(box->text, "ab");
    EXPECT_EQ(box->caret, 1);
    EXPECT_TRUE(TailIsClear(*box));
    box->CaretEnd();
    box->Delete();  // at the end: nothing
    EXPECT_STREQ(box->text, "ab");
    box->CaretHome();
    box->Backspace();  // at the start: nothing
    EXPECT_STREQ(box->text, "ab");
    EXPECT_EQ(box->caret, 0);

    // A lead byte whose sequence runs past the end is removed with what is left.
    box->SetText(
        "\xE4"
        "a");
    box->CaretHome();
    box->Delete();
    EXPECT_STREQ(box->text, "");
}

TEST_F(EditBoxTest, KeysThroughTheRouting) {
    auto box = MakeBox();
    Type(*box, "abc");
    const struct {
        int key;
        int caret;
    } steps[] = {{EditBox::kKeyHome, 0},
                 {EditBox::kKeyRight, 1},
                 {EditBox::kKeyEnd, 3},
                 {EditBox::kKeyLeft, 2},
                 {EditBox::kKeyDelete, 2},
                 {EditBox::kKeyBack, 1},
                 {65, 1}};
    for (const auto& s : steps) {
        box->OnKeyDown(s.key, 0);
        EXPECT_EQ(box->caret, s.caret) << s.key;
    }
    EXPECT_STREQ(box->text, "a");
    box->OnKeyDown(EditBox::kKeyEscape, 0);
    EXPECT_STREQ(box->text, "");
    EXPECT_EQ(box->caret, 0);

    // Unfocused: keys and characters do nothing.
    Type(*box, "xy");
    box->focused = 0;
    box->OnKeyDown(EditBox::kKeyBack, 0);
    Type(*box, "z");
    EXPECT_STREQ(box->text, "xy");
    // Control codes other than the handled ones are ignored.
    box->focused = 1;
    box->OnChar(9, 0);
    box->OnChar(8, 0);
    EXPECT_STREQ(box->text, "xy");
}

TEST_F(EditBoxTest, SelectAll) {
    auto box = MakeBox();
    Type(*box, "hello");
    box->OnChar(EditBox::kCharSelectAll, 0);
    Type(*box, "x");
    EXPECT_STREQ(box->text, "x");
    EXPECT_EQ(box->select_all, 0);

    // Ctrl+A, Ctrl+C: the text is emptied first, then the empty text is copied.
    WClipboard_SetText("old");
    box->OnChar(EditBox::kCharSelectAll, 0);
    box->OnChar(EditBox::kCharCopy, 0);
    EXPECT_STREQ(box->text, "");
    EXPECT_EQ(WClipboard_GetText(), "");

    // Ctrl+A, Backspace: the key comes first and deletes one character.
    Type(*box, "abc");
    box->OnChar(EditBox::kCharSelectAll, 0);
    box->OnChar(EditBox::kCharSelectAll, 0);
    EXPECT_EQ(box->select_all, 1);
    box->OnKeyDown(EditBox::kKeyHome, 0);  // Home keeps the selection
    EXPECT_EQ(box->select_all, 1);
    box->OnKeyDown(EditBox::kKeyEnd, 0);
    box->OnKeyDown(EditBox::kKeyBack, 0);
    box->OnChar(8, 0);
    EXPECT_STREQ(box->text, "ab");

    // A click ends it too.
    box->OnChar(EditBox::kCharSelectAll, 0);
    box->OnLButtonDown(0, MakeMouseLParam(10, 20));
    EXPECT_EQ(box->select_all, 0);
}

TEST_F(EditBoxTest, ClipboardCopyAndPaste) {
    auto box = MakeBox(kBoxW, 1);
    box->SetText("copy me");
    box->OnChar(EditBox::kCharCopy, 0);
    EXPECT_EQ(WClipboard_GetText(), "copy me");

    // Paste at the caret, whole characters, control bytes left out.
    WClipboard_SetText((std::string("x\r\n") + kZhong).c_str());
    box->CaretHome();
    box->OnChar(EditBox::kCharPaste, 0);
    EXPECT_EQ(std::string(box->text), std::string("x") + kZhong + "copy me");

    // At most 251 bytes are taken, never half a character.
    box->Clear();
    std::string longText;
    for (int i = 0; i < 100; ++i) longText += kZhong;
    WClipboard_SetText(longText.c_str());
    box->Paste();
    EXPECT_EQ(box->Length(), 249);
    EXPECT_EQ(box->CharClass(box->Length()), 1);

    // Paste honours the width limit and numeric mode.
    auto narrow = MakeBox();
    narrow->SetNumeric(1);
    WClipboard_SetText("12ab345678901");
    narrow->Paste();
    EXPECT_STREQ(narrow->text, "123456789");

    // An empty clipboard leaves the box as it is.
    WClipboard_SetText("");
    narrow->Paste();
    EXPECT_STREQ(narrow->text, "123456789");
}

TEST_F(EditBoxTest, PasswordNeverReachesTheClipboardAndIsWiped) {
    auto box = MakeBox();
    box->password = 1;
    Type(*box, "secret");
    WClipboard_SetText("before");
    box->Copy();
    EXPECT_EQ(WClipboard_GetText(), "before");

    box->Backspace();
    EXPECT_TRUE(TailIsClear(*box));
    box->SetText("ab");
    EXPECT_TRUE(TailIsClear(*box));
    box->Clear();
    EXPECT_TRUE(TailIsClear(*box));

    // The shared submit buffer holds a password only while the callback runs.
    Type(*box, "pw1");
    std::string seen;
    box->on_enter = [&](const char* t) { seen = t; };
    box->OnChar(EditBox::kCharEnter, 0);
    EXPECT_EQ(seen, "pw1");
    EXPECT_EQ(g_editBoxText[0], 0);
}

TEST_F(EditBoxTest, SubmitCallsTheCallback) {
    auto box = MakeBox();
    Type(*box, "hi");
    box->OnChar(EditBox::kCharEnter, 0);  // no callback: nothing happens
    EXPECT_STREQ(box->text, "hi");
    EXPECT_STREQ(g_editBoxText, "hi");

    std::vector<std::string> got;
    box->on_enter = [&](const char* t) { got.emplace_back(t); };
    box->OnChar(EditBox::kCharEnter, 0);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0], "hi");
    EXPECT_STREQ(g_editBoxText, "hi");  // plain text stays for the caller

    // The callback may destroy the box (its window closes on Enter).
    EditBox* raw = box.get();
    box->on_enter = [&](const char* t) {
        got.emplace_back(t);
        box.reset();
    };
    raw->OnChar(EditBox::kCharEnter, 0);
    EXPECT_FALSE(box);
    EXPECT_EQ(got.size(), 2u);
}

TEST_F(EditBoxTest, FocusRoutingAndClicks) {
    auto box = MakeBox();
    box->focused = 0;
    SetEditFocus(box.get(), kEditKindBox);
    box->OnLButtonDown(0, MakeMouseLParam(10 + 18, 25));  // three half-cells in
    EXPECT_EQ(box->focused, 1);
    EXPECT_EQ(box->caret, 0);  // the text is empty

    // The caret goes to the character under the pointer, the wide one two
    // half-cells wide: a 10..15, 中 16..27, b 28..33, c 34..39, d 40..45.
    box->SetText((std::string("a") + kZhong + "bcd").c_str());
    const struct {
        int x, caret;
    } clicks[] = {{10, 0}, {15, 0}, {16, 1}, {22, 1}, {27, 1}, {28, 4}, {34, 5}, {40, 6}, {46, 7}, {200, 7}, {0, 0}};
    for (const auto& c : clicks) {
        box->OnLButtonDown(0, MakeMouseLParam(c.x, 25));
        EXPECT_EQ(box->caret, c.caret) << c.x;
    }
    // Scrolled, the first shown character stands at the box's left.
    box->SetText("abcdefghijkl");
    box->CaretEnd();
    const int first = box->GetScrollStart();
    ASSERT_GT(first, 0);
    box->OnLButtonDown(0, MakeMouseLParam(10 + 1, 25));
    EXPECT_EQ(box->caret, first);
    // A password shows a star a byte; the caret never lands inside a character.
    box->password = 1;
    box->SetText((std::string(kZhong) + "x").c_str());
    box->OnLButtonDown(0, MakeMouseLParam(10 + 12, 25));
    EXPECT_EQ(box->caret, 0);
    box->OnLButtonDown(0, MakeMouseLParam(10 + 18, 25));
    EXPECT_EQ(box->caret, 3);
    box->password = 0;

    // Focus taken away: the flag the routing clears is the box's.
    ClearEditFocus();
    EXPECT_EQ(box->focused, 0);
    EXPECT_EQ(g_focusEdit, nullptr);

    // A box that goes while it has the keyboard leaves no dangling target.
    SetEditFocus(box.get(), kEditKindBox);
    box.reset();
    EXPECT_EQ(g_focusEdit, nullptr);
}

// In the game the presented area lies off the canvas's corner (the view's
// margin): a press, in points of that area, still lands where the box was drawn.
TEST_F(EditBoxTest, APressCountsInThePresentedAreaWhereverItLiesOnTheCanvas) {
    auto box = MakeBox(200);
    box->SetText("ab");
    WCanvas canvas(400, 300);
    canvas.MoveTo(96, 64);
    box->Draw(canvas, 96, 64, 0);                         // the window at its place, moved with the area
    box->OnLButtonDown(0, MakeMouseLParam(10 + 60, 25));  // right of the text
    EXPECT_EQ(box->caret, 2);
    box->OnLButtonDown(0, MakeMouseLParam(10, 25));
    EXPECT_EQ(box->caret, 0);
}

// Drawing: what lands on the canvas.
class EditBoxDrawTest : public EditBoxTest {
protected:
    static constexpr int kW = 120, kH = 40;
    static bool HasInk(const WCanvas& c, int x0, int y0, int x1, int y1) {
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x)
                if (c.RemainingAt(x, y) != 255) return true;
        return false;
    }
    static bool SamePixels(const WCanvas& a, const WCanvas& b) {
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x)
                if (a.PixelAt(x, y) != b.PixelAt(x, y) || a.RemainingAt(x, y) != b.RemainingAt(x, y)) return false;
        return true;
    }
};

TEST_F(EditBoxDrawTest, PasswordShowsOneStarPerByte) {
    auto secret = MakeBox();
    secret->password = 1;
    secret->focused = 0;
    secret->SetText(kZhong);
    auto stars = MakeBox();
    stars->focused = 0;
    stars->SetText("***");
    WCanvas a(kW, kH), b(kW, kH);
    secret->DrawAbsolute(a);
    stars->DrawAbsolute(b);
    EXPECT_TRUE(SamePixels(a, b));
    if (stars->font.HasFace()) {
        EXPECT_TRUE(HasInk(a, 10, 20, 40, 32));
    }
}

TEST_F(EditBoxDrawTest, CaretBlinksThreeFramesOfFive) {
    auto box = MakeBox();
    const int base = 20 + 12;  // box y + twice half the font height
    int shown = 0;
    for (int frame = 0; frame < 5; ++frame) {
        WCanvas c(kW, kH);
        box->DrawAbsolute(c);
        if (c.RemainingAt(10, base) == 0) ++shown;
        EXPECT_EQ(c.RemainingAt(10 + EditBox::kEndCaretLen, base), 255);
    }
    EXPECT_EQ(shown, 3);

    // Unfocused: no caret at all.
    box->focused = 0;
    box->blink = 0;
    WCanvas c(kW, kH);
    box->DrawAbsolute(c);
    EXPECT_EQ(c.RemainingAt(10, base), 255);
}

TEST_F(EditBoxDrawTest, WindowDrawOffsetsAndThickCaret) {
    auto box = MakeBox();
    box->SetPos(5, 2);
    EXPECT_EQ(box->geometry.dirty, 1);
    WCanvas c(kW, kH);
    box->Draw(c, 20, 10, 2);  // at (25, 12); caret lines at rows 22..24
    for (int y = 20; y <= 26; ++y) EXPECT_EQ(c.RemainingAt(25, y) == 0, y >= 22 && y <= 24) << y;

    // Clicks are taken in the frame the box was drawn in.
    box->SetText("abcd");
    box->OnLButtonDown(0, MakeMouseLParam(25 + 12, 15));
    EXPECT_EQ(box->caret, 2);
}

TEST_F(EditBoxDrawTest, CaretUnderACharacterAndSelection) {
    auto box = MakeBox();
    if (!box->font.HasFace()) GTEST_SKIP() << "font packages not installed";
    box->SetText((std::string(kZhong) + "a").c_str());
    box->CaretHome();
    WCanvas c(kW, kH);
    box->DrawAbsolute(c);
    // A caret under the wide character, as wide as its glyph (at most 12).
    EXPECT_EQ(c.RemainingAt(10, 32), 0);
    EXPECT_EQ(c.RemainingAt(21, 32), 0);
    EXPECT_EQ(c.RemainingAt(22, 32), 255);

    // The select-all block covers one half-cell per shown byte (4 bytes here),
    // blended, and only on DrawAbsolute.
    box->OnChar(EditBox::kCharSelectAll, 0);
    WCanvas s(kW, kH);
    s.change = 0;
    box->DrawAbsolute(s);
    EXPECT_EQ(s.change, 0);
    EXPECT_NE(s.RemainingAt(10 + 3 * 6 + 7, 20), 255);
    EXPECT_NE(s.RemainingAt(10 + 3 * 6 + 7, 20), 0);
    EXPECT_EQ(s.RemainingAt(10 + 3 * 6 + 8, 20), 255);
    WCanvas w(kW, kH);
    box->Draw(w, 0, 0, 0);
    EXPECT_EQ(w.RemainingAt(10 + 3 * 6 + 7, 20), 255);
}

// The field shows what fits its pixels, whatever the letters: after each move
// of the caret nothing lies right of the field and the caret shows inside it.
// 72 pixels hold 12 bytes (the typing limit counts bytes, as the server does).
TEST_F(EditBoxDrawTest, TheShownTextAndTheCaretStayInsideTheField) {
    constexpr int kFieldW = 72, kLeft = 10, kRight = kLeft + kFieldW, kBase = 20 + 12;
    struct Text {
        const char* name;
        std::string typed;
    };
    const std::string zhong(kZhong);
    const Text texts[] = {
        {"wide letters", std::string(20, 'W')},
        {"narrow letters", std::string(20, 'i')},
        {"Chinese", zhong + zhong + zhong + zhong + zhong},
        {"mixed", "Wi" + zhong + "MW" + zhong + "iW"},
        {"password", std::string(20, 'W')},
    };
    struct Move {
        const char* name;
        void (*apply)(EditBox&);
    };
    const Move moves[] = {
        {"typed to the end", [](EditBox&) {}},
        {"Home", [](EditBox& b) { b.CaretHome(); }},
        {"End", [](EditBox& b) { b.CaretEnd(); }},
        {"three left of the end", [](EditBox& b) { b.CaretLeft(), b.CaretLeft(), b.CaretLeft(); }},
        {"Home, then right to the end",
         [](EditBox& b) {
             b.CaretHome();
             for (int i = 0; i < 12; ++i) b.CaretRight();
         }},
        {"End, then left to the start",
         [](EditBox& b) {
             b.CaretEnd();
             for (int i = 0; i < 12; ++i) b.CaretLeft();
         }},
        {"two backspaces at the end", [](EditBox& b) { b.Backspace(), b.Backspace(); }},
        {"two deletes at the start",
         [](EditBox& b) {
             b.CaretHome();
             b.Delete(), b.Delete();
         }},
        {"pressed right of the field", [](EditBox& b) { b.OnLButtonDown(0, MakeMouseLParam(kRight + 30, 25)); }},
        {"set anew", [](EditBox& b) { b.SetText(b.text); }},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.name);
        for (const Move& m : moves) {
            SCOPED_TRACE(m.name);
            auto box = MakeBox(kFieldW);
            if (!box->font.HasFace()) GTEST_SKIP() << "font packages not installed";
            box->password = std::string(t.name) == "password";
            Type(*box, t.typed);
            ASSERT_EQ(box->Length(), 12) << "the typing limit";
            m.apply(*box);
            box->blink = 0;
            WCanvas c(kW, kH);
            box->DrawAbsolute(c);
            EXPECT_FALSE(HasInk(c, kRight, 0, kW, kH)) << "drawn right of the field; caret " << box->caret;
            EXPECT_FALSE(HasInk(c, 0, 0, kLeft, kH)) << "drawn left of the field";
            bool caret = false;
            for (int x = kLeft; x < kRight; ++x) caret = caret || c.PixelAt(x, kBase) == RgbToPixel(0xFFFFFF);
            EXPECT_TRUE(caret) << "the caret at byte " << box->caret << " does not show in the field";
        }
    }
}

}  // namespace
