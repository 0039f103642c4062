// The text box: its own breaking differences, expiry with a fake clock, the
// view that creeps to the newest lines one line per frame, scrolling to a line,
// the override colour and the quest link hit test.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ChatFixtures.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/DrawnGlyphs.h"
#include "support/GlobalsFixture.h"
#include "ui/TextBox.h"

using namespace chat_test;

namespace {

constexpr int kX = 4, kY = 20, kW = 322;

class TextBoxTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        emotes = std::make_unique<TestEmotes>();
        Make(80, 300);
    }
    void TearDown() override {
        box.reset();
        emotes.reset();
        GlobalsFixture::TearDown();
    }
    void Make(int height, int lines) {
        box = std::make_unique<TextBox>(nullptr, kX, kY, kW, height, &emotes->set);
        box->measure = FixedWidth;
        box->clock = [this] { return now; };
        box->SetCapacity(lines, 300);
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (int k = 0; k < box->GetLineCount(); ++k)
            out.push_back(box->ring.Line((box->ring.oldest + k) % box->ring.line_count));
        return out;
    }

    std::unique_ptr<TestEmotes> emotes;
    std::unique_ptr<TextBox> box;
    int64_t now = 100;
};

TEST_F(TextBoxTest, BreaksWithItsOwnRules) {
    const std::string esc = "\x1b";
    const std::string link = "\t#255,Find the well=3,4,5\t$";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"no marker byte", "hello", {"hello"}},
        {"vip stays text", "^vip*Rhi", {"^vip*Rhi"}},
        {"hard break at the whole budget", std::string(50, 'a'), {std::string(45, 'a'), "aaaaa"}},
        {"emote then words stay together", "#12 and words", {"#12 and words"}},
        {"a single emote is one line", "#12", {"#12"}},
        {"link wraps with the colour",
         esc + "Y" + std::string(40, 'a') + link,
         {esc + "Y" + std::string(40, 'a'), esc + "Y" + link}},
        {"line feed forgets the colour", esc + "Ya\nb", {esc + "Ya", "b"}},
        // A word keeps its punctuation: no full stop or question mark alone on
        // a line (a mark past the width takes the letter before it along), and a
        // break that falls on a line feed makes no empty line.
        {"a full stop stays with its word", std::string(45, 'a') + ".\nb", {std::string(44, 'a'), "a.", "b"}},
        {"a full stop after a full line takes a letter along",
         std::string(46, 'a') + ".\nb",
         {std::string(45, 'a'), "a.", "b"}},
        // ... nor past the width: the word goes to the next line with its mark.
        {"a full stop that would run over takes its word along",
         "b " + std::string(43, 'a') + ".",
         {"b", std::string(43, 'a') + "."}},
        {"a question mark stays with its word", std::string(45, 'a') + "? b", {std::string(44, 'a'), "a? b"}},
        {"the blank at a break is on neither line", std::string(42, 'a') + " bb", {std::string(42, 'a'), "bb"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Clear();
        box->AddText(c.text.c_str());
        EXPECT_EQ(Lines(), c.lines);
    }
    // Every big emote makes its line double height, whatever the text begins with.
    box->Clear();
    box->AddText("say #12");
    EXPECT_EQ(box->ring.double_row[size_t(box->ring.oldest)], 1);
    EXPECT_EQ(box->view, box->ring.oldest);  // adding never moves the view
}

TEST_F(TextBoxTest, ExpiredLinesGoAfterEightSeconds) {
    box->expiry = 1;
    WCanvas canvas(340, 120);
    box->AddText("system notice");
    now = 108;
    box->Draw(&canvas, 0, 0);
    EXPECT_EQ(box->GetLineCount(), 1);
    box->AddText("later");  // completed at 108
    now = 109;
    box->Draw(&canvas, 0, 0);
    ASSERT_EQ(box->GetLineCount(), 1);
    EXPECT_EQ(Lines()[0], "later");
    now = 200;
    box->Draw(&canvas, 0, 0);
    EXPECT_EQ(box->GetLineCount(), 0);
    EXPECT_EQ(box->view, box->ring.cur);
}

TEST_F(TextBoxTest, TheViewCreepsOneLinePerFrame) {
    Make(68, 300);  // a page of 4 rows
    ASSERT_EQ(box->page_rows, 4);
    for (int i = 0; i < 6; ++i) box->AddText(("line " + std::to_string(i)).c_str());
    EXPECT_EQ(box->view, 0);
    WCanvas canvas(340, 120);
    const int want[] = {1, 2, 3, 3, 3};
    for (int frame = 0; frame < 5; ++frame) {
        SCOPED_TRACE(frame);
        box->Draw(&canvas, 0, 0);
        EXPECT_EQ(box->view, want[frame]);
    }
    EXPECT_EQ(box->GetShownLineCount(), 4);
    // A scrolled box stays where it is.
    box->ScrollUp();
    EXPECT_EQ(box->scrolled, 1);
    const int view = box->view;
    box->Draw(&canvas, 0, 0);
    EXPECT_EQ(box->view, view);
    box->ScrollDown();
    EXPECT_EQ(box->scrolled, 0);
}

TEST_F(TextBoxTest, ScrollingToALine) {
    box->AddText("one");
    box->AddText("two");
    EXPECT_EQ(box->GetViewLine(), -1);  // on the oldest line
    EXPECT_EQ(box->ScrollToLine(3), -1);
    EXPECT_EQ(box->view, 0);
    EXPECT_EQ(box->ScrollToLine(2), -1);  // the line being filled is no stored line
    EXPECT_EQ(box->ScrollToLine(-1), -1);
    EXPECT_EQ(box->ScrollToLine(1), 1);
    EXPECT_EQ(box->view, 1);
    EXPECT_EQ(box->scrolled, 1);
    EXPECT_EQ(box->GetViewLine(), 1);
    box->ScrollToTop();
    EXPECT_EQ(box->view, 0);
    box->ScrollUp();  // already at the oldest
    EXPECT_EQ(box->view, 0);
    box->Clear();
    EXPECT_EQ(box->GetViewLine(), -1);
    // A ring of four lines keeps three.
    Make(80, 4);
    for (int i = 0; i < 10; ++i) box->AddText(std::to_string(i).c_str());
    EXPECT_EQ(Lines(), (std::vector<std::string>{"7", "8", "9"}));
}

TEST_F(TextBoxTest, OverrideColourReplacesEveryEscape) {
    box->measure = nullptr;
    box->AddText("ab\x1bGcd");
    WCanvas canvas(340, 60);
    box->Draw(&canvas, 0, 0, 0xFF0000);
    if (!box->font || !box->font->HasFace()) GTEST_SKIP() << "no font files";
    const uint16_t red = RgbToPixel(0xFF0000), white = RgbToPixel(0xFFFFFF), green = RgbToPixel(0x00FF00);
    int whiteX = -1, redX = -1, greens = 0;
    for (int y = 0; y < canvas.GetH(); ++y)
        for (int x = 0; x < canvas.GetW(); ++x) {
            if (canvas.RemainingAt(x, y) != 0) continue;
            const uint16_t p = canvas.PixelAt(x, y);
            if (p == white) whiteX = std::max(whiteX, x);
            if (p == red && (redX < 0 || x < redX)) redX = x;
            greens += p == green;
        }
    EXPECT_GE(whiteX, 0);
    EXPECT_GT(redX, 0);
    EXPECT_LT(whiteX, redX);  // "ab" white, "cd" red
    EXPECT_EQ(greens, 0);
}

TEST_F(TextBoxTest, QuestLinksAreHit) {
    box->AddText("Go: \t#255,Well=3,4,5\t$ now");
    int a = 0, b = 0, c = 0;
    // "Go: " takes 4 x 6 pixels; the link's name 4 x 6 more.
    EXPECT_TRUE(box->HitTestQuestLink(kX + 30, kY + 3, &a, &b, &c));
    EXPECT_EQ(a, 3);
    EXPECT_EQ(b, 4);
    EXPECT_EQ(c, 5);
    EXPECT_FALSE(box->HitTestQuestLink(kX + 5, kY + 3, &a, &b, &c));
    EXPECT_FALSE(box->HitTestQuestLink(kX + 30, kY + 20, &a, &b, &c));  // below the stored lines
    EXPECT_FALSE(box->HitTestQuestLink(kX + 400, kY + 3, &a, &b, &c));
    int line = 0, flag = 5;
    EXPECT_TRUE(box->HitTestLine(kX, kY, &line, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_FALSE(box->HitTestLine(kX, kY - 1, &line, &flag));
}

// A page is the rows drawn: a line with a big emote takes two rows, a line
// feed starts a row. The bar's end (the last page start) shows the last line,
// and is the fullest such page: one line earlier would lose the last line.
TEST_F(TextBoxTest, TheLastPageShowsTheLastLine) {
    struct Case {
        const char* name;
        std::vector<std::string> texts;  // each added as the windows add them
    } cases[] = {
        {"plain lines", {"w0", "w1", "w2", "w3", "w4", "w5"}},
        {"a big emote on the last line", {"w0", "w1", "w2", "w3", "w4", "#12 w5"}},
        {"a big emote on each line of the last page", {"w0", "#12 w1", "#7 w2", "#0 w3", "#12 w4"}},
        {"big emotes above the last page", {"#12 w0", "#12 w1", "#12 w2", "w3", "w4", "w5", "w6"}},
        {"line feeds", {"w0\nw1", "w2\n\nw3\nw4", "w5\n#12 w6"}},
        {"a big emote line alone", {"#12 w0"}},
        {"two big emote lines", {"#12 w0", "#7 w1"}},
        {"three big emote lines", {"#12 w0", "#7 w1", "#0 w2"}},
    };
    Make(68, 300);  // a page of 4 rows
    box->measure = nullptr;
    ASSERT_EQ(box->page_rows, 4);
    WCanvas canvas(340, 120);
    const DrawnGlyphs::Rect inside{kX, kY, kW, 68};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Clear();
        for (const std::string& t : c.texts) box->AddText(t.c_str());
        // The last line's word: the text's last, after its last blank or line feed.
        const std::string& end_text = c.texts.back();
        const std::string last = end_text.substr(end_text.find_last_of(" \n") + 1);
        const int top = box->GetLineCount() - box->GetShownLineCount();  // the bar's last place
        ASSERT_GE(top, 0);
        // The letters a page from `line` draws inside the box.
        auto drawnFrom = [&](int line) {
            box->ScrollToLine(line);
            DrawnGlyphs drawn;
            box->Draw(&canvas, 0, 0);
            return drawn.TextInside(inside);
        };
        const std::string end = drawnFrom(top);
        if (!box->font || !box->font->HasFace()) GTEST_SKIP() << "no font files";
        EXPECT_NE(end.find(last), std::string::npos)
            << "the last page (from line " << top << ") drew \"" << end << "\", not the last line's " << last;
        if (top > 0) {
            EXPECT_EQ(drawnFrom(top - 1).find(last), std::string::npos) << "the last page is not the fullest";
        }
        // A press on the last line's row finds that line.
        box->ScrollToLine(top);
        int line = -1, flag = 0;
        int rows = 0;
        for (int k = top; k < box->GetLineCount(); ++k)
            rows += box->ring.double_row[size_t((box->ring.oldest + k) % box->ring.line_count)] ? 2 : 1;
        EXPECT_TRUE(box->HitTestLine(kX + 2, kY + (rows - 1) * TextBox::kRowStep + 4, &line, &flag));
        EXPECT_EQ(line, (box->ring.oldest + box->GetLineCount() - 1) % box->ring.line_count);
    }
}

TEST_F(TextBoxTest, HostileTextsAreSafeToStoreAndDraw) {
    box->expiry = 1;
    const std::string texts[] = {std::string(3000, 'x'),
                                 Repeat("\x1b[3", 100),
                                 "cut\xe4",
                                 Repeat("#12", 200),
                                 "\t#1," + std::string(500, 'q') + "=1\t$",
                                 Repeat("\x1bR中", 300)};
    WCanvas canvas(340, 120);
    for (const std::string& t : texts) {
        box->AddText(t.c_str());
        for (int k = 0; k < box->GetLineCount(); ++k)
            EXPECT_TRUE(EndsOnCharacter(box->ring.Line((box->ring.oldest + k) % box->ring.line_count)));
        box->Draw(&canvas, 3, 4);
        int line = 0, offset = 0;
        for (int x = kX; x < kX + kW; x += 5) box->FindElementAt(x, kY + 5, &line, &offset);
    }
}

}  // namespace
