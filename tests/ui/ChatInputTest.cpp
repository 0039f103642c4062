// The chat input line: editing keys over multi-byte characters, link tokens as
// whole units, select-all, copy and paste with links reduced to names, the
// length limits, the history ring with its prefix search, the click, and wide
// letters kept inside the line with the caret in view.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChatFixtures.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "engine/WFont.h"
#include "support/DrawnGlyphs.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatInput.h"
#include "ui/EditBox.h"
#include "ui/FontCache.h"

using namespace chat_test;

namespace {

constexpr int kInputX = 78, kInputY = 543, kInputW = 245, kInputH = 18;
const std::string kBob = "\t+255,Bob=77\t-";
const std::string kSword = "\t*65280,[Sword]=5,6,7\t/";

class ChatInputTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        input = std::make_unique<ChatInput>(nullptr, kInputX, kInputY, kInputW, kInputH);
        input->focused = 1;
        input->on_submit = [this](const char* text) { submitted.push_back(text); };
    }
    void TearDown() override {
        input.reset();
        GlobalsFixture::TearDown();
    }
    void Type(const std::string& s) {
        for (char c : s) input->OnChar(uint8_t(c), 0);
    }
    void Key(int key, int times = 1) {
        for (int i = 0; i < times; ++i) input->OnKeyDown(key, 0);
    }
    void Submit(const std::string& s) {
        Type(s);
        input->OnChar(ChatInput::kCharEnter, 0);
    }
    std::string Text() const { return input->text; }
    // The width the line's font draws a character with.
    static int GlyphWidth(uint32_t code) { return FieldGlyphWidth(code); }

    std::unique_ptr<ChatInput> input;
    std::vector<std::string> submitted;
};

TEST_F(ChatInputTest, EditingKeysStepOverWholeCharacters) {
    struct Step {
        int key;  // 0: type `text`
        std::string text;
        std::string want;
        int caret;
    } steps[] = {
        {0, "a中b", "a中b", 5},
        {ChatInput::kKeyLeft, "", "a中b", 4},
        {ChatInput::kKeyLeft, "", "a中b", 1},
        {ChatInput::kKeyRight, "", "a中b", 4},
        {ChatInput::kKeyBack, "", "ab", 1},
        {0, "é", "aéb", 3},
        {ChatInput::kKeyHome, "", "aéb", 0},
        {ChatInput::kKeyDelete, "", "éb", 0},
        {ChatInput::kKeyDelete, "", "b", 0},
        {ChatInput::kKeyEnd, "", "b", 1},
        {ChatInput::kKeyBack, "", "", 0},
        {ChatInput::kKeyBack, "", "", 0},
        {0, "xyz", "xyz", 3},
        {ChatInput::kKeyEscape, "", "", 0},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.key ? "key " + std::to_string(s.key) : "type " + s.text);
        if (s.key)
            Key(s.key);
        else
            Type(s.text);
        EXPECT_EQ(Text(), s.want);
        EXPECT_EQ(input->caret, s.caret);
    }
    // Nothing happens while the line is not focused.
    input->focused = 0;
    Type("q");
    Key(ChatInput::kKeyBack);
    EXPECT_EQ(Text(), "");
}

TEST_F(ChatInputTest, LinkTokensAreWholeUnits) {
    input->InsertText(("hi " + kBob).c_str());
    EXPECT_EQ(Text(), "hi " + kBob);
    const int end = int(Text().size());
    EXPECT_EQ(input->caret, end);
    Key(ChatInput::kKeyLeft);
    EXPECT_EQ(input->caret, 3);  // the token's start
    Key(ChatInput::kKeyRight);
    EXPECT_EQ(input->caret, end);  // over the whole token
    Key(ChatInput::kKeyBack);
    EXPECT_EQ(Text(), "hi ");  // removed whole

    input->SetText(("a" + kBob + "b").c_str());
    input->caret = 5;  // inside the token
    Type("X");
    EXPECT_EQ(Text(), "aX" + kBob + "b");  // typed before it
    Key(ChatInput::kKeyHome);
    Key(ChatInput::kKeyRight, 2);
    EXPECT_EQ(input->caret, 2);
    Key(ChatInput::kKeyDelete);
    EXPECT_EQ(Text(), "aXb");

    // An incomplete token is refused; a stray TAB never goes in.
    input->SetText("");
    input->InsertText("\t+255,Bob=7");
    EXPECT_EQ(Text(), "");
    Type("\t+");
    EXPECT_EQ(Text(), "+");
}

TEST_F(ChatInputTest, SelectAllCopyAndPaste) {
    Submit("remembered");
    Type("old text");
    input->OnChar(ChatInput::kCharSelectAll, 0);
    EXPECT_EQ(input->select_all, 1);
    Type("n");
    EXPECT_EQ(Text(), "n");
    EXPECT_STREQ(input->history[input->newest], "remembered");

    input->OnChar(ChatInput::kCharSelectAll, 0);
    WClipboard_SetText("untouched");
    input->OnChar(ChatInput::kCharCopy, 0);
    EXPECT_EQ(Text(), "");
    EXPECT_EQ(WClipboard_GetText(), "");

    input->SetText(("to " + kBob + " and " + kSword).c_str());
    input->OnChar(ChatInput::kCharCopy, 0);
    EXPECT_EQ(WClipboard_GetText(), "to Bob and [Sword]");

    input->SetText("");
    WClipboard_SetText(("x" + kBob + "\t+1,broken").c_str());
    input->OnChar(ChatInput::kCharPaste, 0);
    EXPECT_EQ(Text(), "xBob+1,broken");  // links become names; TABs are dropped
    input->SetText("");
    WClipboard_SetText(Repeat("汉", 130).c_str());
    input->OnChar(ChatInput::kCharPaste, 0);
    EXPECT_EQ(Text(), Repeat("汉", 125));  // width 251 at most (a Chinese character 2), whole characters
}

TEST_F(ChatInputTest, LengthLimits) {
    Type(std::string(300, 'a'));
    EXPECT_EQ(Text().size(), 252u);
    input->SetText(std::string(300, 'b').c_str());
    EXPECT_EQ(Text().size(), 255u);
    input->SetText((std::string(254, 'c') + "中").c_str());
    EXPECT_EQ(Text(), std::string(254, 'c'));  // never half a character (the 中 counts two)

    input->SetMaxLength(200);
    input->SetText("");
    Type(std::string(201, 'd'));
    EXPECT_EQ(Text().size(), 200u);
    input->SetText(std::string(199, 'e').c_str());
    Type("中");
    EXPECT_EQ(Text().size(), 199u);  // three bytes do not fit: refused whole
    input->SetText(std::string(186, 'e').c_str());
    input->InsertText(kBob.c_str());
    EXPECT_EQ(Text().size(), 186u);  // the token would reach the limit
    input->SetText(std::string(100, 'e').c_str());
    input->InsertText(kBob.c_str());
    EXPECT_EQ(Text(), std::string(100, 'e') + kBob);

    // Counted as the server counts: a Chinese character takes two units.
    struct Case {
        const char* what;
        std::string typed;
        std::string kept;
    };
    const Case cases[] = {
        {"Chinese only: 126 characters", Repeat("中", 130), Repeat("中", 126)},
        {"mixed", std::string(250, 'a') + "中中", std::string(250, 'a') + "中"},
        {"the last unit left for ASCII", std::string(251, 'a') + "中b", std::string(251, 'a') + "b"},
    };
    input->SetMaxLength(0);
    int full = 0;
    input->on_full = [&full] { ++full; };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input->SetText("");
        full = 0;
        Type(c.typed);
        EXPECT_EQ(Text(), c.kept);
        EXPECT_GT(full, 0) << "the player is not told that the line is full";
    }
    input->SetText("");
    full = 0;
    Type("fits");
    EXPECT_EQ(full, 0);
    input->on_full = nullptr;
    input->SetText(Repeat("中", 130).c_str());
    EXPECT_EQ(Text(), Repeat("中", 127));  // SetText keeps width 255: 127 characters
    input->SetText("");
    Type(Repeat("中", 100));
    input->OnChar(ChatInput::kCharEnter, 0);
    EXPECT_EQ(submitted.back(), Repeat("中", 100)) << "the whole line reaches the submit callback";

    input->SetMaxLength(-5);
    EXPECT_EQ(input->max_len, 0);
    input->SetMaxLength(999);
    EXPECT_EQ(input->max_len, 251);
}

TEST_F(ChatInputTest, SubmitRemembersLines) {
    input->OnChar(ChatInput::kCharEnter, 0);
    ASSERT_EQ(submitted.size(), 1u);
    EXPECT_EQ(submitted[0], "");
    EXPECT_EQ(input->newest, 0);  // nothing stored

    Submit("hello");
    EXPECT_EQ(submitted.back(), "hello");
    EXPECT_STREQ(g_editBoxText, "hello");
    EXPECT_EQ(Text(), "");
    Submit("/tell 5 hi");
    Submit("world");
    Submit("/team go");
    Key(ChatInput::kKeyUp);
    EXPECT_EQ(Text(), "/team go");
    Key(ChatInput::kKeyUp);
    EXPECT_EQ(Text(), "world");
    Key(ChatInput::kKeyDown);
    EXPECT_EQ(Text(), "world");  // Down steps back over the line Up left
    Key(ChatInput::kKeyDown);
    EXPECT_EQ(Text(), "/team go");
    Key(ChatInput::kKeyDown);
    EXPECT_EQ(Text(), "/team go");  // at the newest line

    // Prefix search: the caret stays after the typed bytes.
    Key(ChatInput::kKeyEscape);
    Type("/t");
    Key(ChatInput::kKeyUp);
    EXPECT_EQ(Text(), "/team go");
    EXPECT_EQ(input->caret, 2);
    Key(ChatInput::kKeyUp);
    EXPECT_EQ(Text(), "/tell 5 hi");
    Key(ChatInput::kKeyUp);
    EXPECT_EQ(Text(), "/tell 5 hi");  // no older match
    Key(ChatInput::kKeyDown);
    EXPECT_EQ(Text(), "/team go");
}

TEST_F(ChatInputTest, TheHistoryRingKeeps128Lines) {
    for (int i = 0; i < 129; ++i) Submit("line " + std::to_string(i));
    EXPECT_STREQ(input->history[1], "line 128");  // overwrote the oldest
    std::vector<std::string> recalled;
    for (int i = 0; i < 200; ++i) {
        Key(ChatInput::kKeyUp);
        if (recalled.empty() || recalled.back() != Text()) recalled.push_back(Text());
    }
    ASSERT_EQ(recalled.size(), 127u);  // the oldest remembered line is not recalled
    EXPECT_EQ(recalled.front(), "line 128");
    EXPECT_EQ(recalled.back(), "line 2");
    input->Reset();
    Key(ChatInput::kKeyUp);
    EXPECT_EQ(Text(), "");
}

TEST_F(ChatInputTest, AClickPlacesTheCaret) {
    input->SetText("abcdef");
    input->focused = 0;
    const int ab = GlyphWidth('a') + GlyphWidth('b');
    ASSERT_GT(ab, 0);
    EXPECT_EQ(input->OnLButtonDown(0, MakeMouseLParam(kInputX - 1, kInputY + 5)), 0);
    EXPECT_EQ(input->focused, 0);
    EXPECT_EQ(input->OnLButtonDown(0, MakeMouseLParam(kInputX + ab, kInputY + 5)), 1);
    EXPECT_EQ(input->focused, 1);
    EXPECT_EQ(input->caret, 2);  // on the 'c', past the widths of 'a' and 'b'
    EXPECT_EQ(input->OnLButtonDown(0, MakeMouseLParam(kInputX + ab - 1, kInputY + 5)), 1);
    EXPECT_EQ(input->caret, 1);  // the last pixel of the 'b'
    EXPECT_EQ(input->OnLButtonDown(0, MakeMouseLParam(kInputX + kInputW, kInputY + kInputH)), 1);
    EXPECT_EQ(input->caret, 6);
    input->SetText(("中" + kBob + "z").c_str());
    input->OnLButtonDown(0, MakeMouseLParam(kInputX + GlyphWidth(0x4E2D) + 1, kInputY + 1));
    EXPECT_EQ(input->caret, 3);  // on the link's name: its start
    const int bob = GlyphWidth('B') + GlyphWidth('o') + GlyphWidth('b');
    input->OnLButtonDown(0, MakeMouseLParam(kInputX + GlyphWidth(0x4E2D) + bob + 1, kInputY + 1));
    EXPECT_EQ(input->caret, 3 + int(kBob.size()));  // past the name: the 'z' after the link
}

// In the game the presented area lies off the canvas's corner (the view's
// margin, where the game draws the line): a press, in points of that area,
// still lands where the line was drawn. Typed "hello", a press at the line's
// left end and an "x" give "xhello".
TEST_F(ChatInputTest, APressCountsInThePresentedAreaWhereverItLiesOnTheCanvas) {
    WCanvas canvas(992, 728);
    canvas.MoveTo(96, 64);
    Type("hello");
    input->Draw(&canvas, 96, 64);
    const int y = kInputY + kInputH / 2;
    input->OnLButtonDown(0, MakeMouseLParam(kInputX + 1, y));
    EXPECT_EQ(input->caret, 0);
    Type("x");
    EXPECT_EQ(Text(), "xhello");
    input->Draw(&canvas, 96, 64);
    const int xh = GlyphWidth('x') + GlyphWidth('h');
    input->OnLButtonDown(0, MakeMouseLParam(kInputX + xh + 1, y));  // on the 'e'
    EXPECT_EQ(input->caret, 2);
    input->OnLButtonDown(0, MakeMouseLParam(kInputX + 200, y));  // right of the text
    EXPECT_EQ(input->caret, 6);
}

TEST_F(ChatInputTest, LongLinesScrollAndDrawSafely) {
    WCanvas canvas(400, 600);
    Type(std::string(60, 'w'));
    EXPECT_GT(input->scroll, 0);
    input->InsertText(kSword.c_str());
    input->Draw(&canvas, 0, 0);
    Key(ChatInput::kKeyHome);
    EXPECT_EQ(input->scroll, 0);
    input->OnChar(ChatInput::kCharSelectAll, 0);
    input->DrawAbsolute(&canvas);
    for (int i = 0; i < 80; ++i) {
        Key(ChatInput::kKeyRight);
        EXPECT_GE(input->caret, input->scroll);
        EXPECT_EQ(input->GetScrollStart(), input->scroll);
        input->Draw(&canvas, 0, 0);
    }
}

// Wide letters (W, Chinese characters, a link's name among them) fill the
// line by their glyphs' widths: no letter is drawn past the line's right edge,
// and wherever the caret goes, the character after it (or the text's end)
// shows.
TEST_F(ChatInputTest, WideLettersStayInsideTheLineWithTheCaretInView) {
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"a row of W", std::string(60, 'W')},
        {"Chinese characters", Repeat("\xe4\xb8\xad", 40)},
        {"W around a link", std::string(30, 'W') + kBob + std::string(30, 'W')},
    };
    const DrawnGlyphs::Rect line{kInputX, kInputY - 4, kInputW, kInputH + 8};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        input->Clear();
        input->InsertText(c.text.c_str());
        ASSERT_EQ(Text(), c.text);
        struct Move {
            int key, times;
        } moves[] = {{0, 0},
                     {ChatInput::kKeyHome, 1},
                     {ChatInput::kKeyRight, 45},
                     {ChatInput::kKeyEnd, 1},
                     {ChatInput::kKeyLeft, 50},
                     {ChatInput::kKeyBack, 3},
                     {ChatInput::kKeyDelete, 3}};
        for (const Move& m : moves) {
            for (int i = 0; i < m.times; ++i) {
                Key(m.key);
                WCanvas canvas(400, 600);
                DrawnGlyphs drawn;
                input->blink = 0;
                input->Draw(&canvas, 0, 0);
                SCOPED_TRACE("key " + std::to_string(m.key) + " #" + std::to_string(i) + ", caret " +
                             std::to_string(input->caret) + ", first shown " + std::to_string(input->scroll));
                for (const DrawnGlyphs::Glyph& g : drawn.LettersOutside(line))
                    ADD_FAILURE() << "letter " << g.code << " at x " << g.x << ".." << g.x + g.w
                                  << " runs past the line (" << kInputX << ".." << kInputX + kInputW << ")";
                // The caret shows: the piece after it drew, or it stands at
                // the text's end right after the last letter drawn.
                const int start = input->GetScrollStart();
                EXPECT_GE(input->caret, start);
                const int letters = int(drawn.Letters().size());
                ASSERT_GT(letters, 0);
                int shownEnd = start;
                for (int k = 0; k < letters && shownEnd < input->Length();) {
                    const bool link = input->text[shownEnd] == '\t';
                    shownEnd += link ? int(kBob.size()) : (uint8_t(input->text[shownEnd]) < 0x80 ? 1 : 3);
                    k += link ? 3 : 1;
                }
                EXPECT_TRUE(input->caret < shownEnd || input->caret == shownEnd && shownEnd == input->Length())
                    << "the caret stands right of the last letter drawn (the text shown up to byte " << shownEnd << ")";
            }
        }
    }
}

}  // namespace
