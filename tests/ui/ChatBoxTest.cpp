// The chat box: breaking messages into stored lines (colour escapes carried
// over wraps, emotes, links, "^vip*" colours), the ring and its limits, the two
// panes' scrolling, hit tests, the sender tag, saving, and texts that must
// neither crash nor split a character.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ChatFixtures.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "support/DrawnGlyphs.h"
#include "support/GlobalsFixture.h"
#include "ui/ChatBox.h"
#include "ui/ChatLineRing.h"

using namespace chat_test;

namespace {

constexpr int kChatX = 24, kChatY = 156, kChatW = 322, kChatH = 360;  // the game's box with maxchar 23

class ChatBoxTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        emotes = std::make_unique<TestEmotes>();
        box = std::make_unique<ChatBox>(nullptr, kChatX, kChatY, kChatW, kChatH, &emotes->set);
        box->measure = FixedWidth;
        box->clock = [this] { return now; };
        box->SetCapacity(300, 300);
        box->SetShownLines(7);
    }
    void TearDown() override {
        box.reset();
        emotes.reset();
        GlobalsFixture::TearDown();
    }
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const auto& l : box->lines) out.push_back(l.text);
        return out;
    }
    // Ring index of stored line k.
    int Index(int k) const { return (box->ring.oldest + k) % box->ring.line_count; }

    std::unique_ptr<TestEmotes> emotes;
    std::unique_ptr<ChatBox> box;
    int64_t now = 1000;
};

TEST_F(ChatBoxTest, ConstructionFollowsTheFontAndHeight) {
    EXPECT_EQ(box->line_h, 17);
    EXPECT_EQ(box->chars_per_line, 49);  // 322 x 2 / 13
    EXPECT_EQ(box->page_rows, 21);       // 360 / 17
    ChatBox tiny(nullptr, 0, 0, 100, 20, nullptr);
    EXPECT_EQ(tiny.page_rows, 4);              // at least the gap
    EXPECT_EQ(tiny.DrawAbsolute(nullptr), 1);  // no buffers yet
    tiny.AddMessage("no buffers", 0);          // stores nothing, no crash
    EXPECT_EQ(tiny.LineCount(), 0);
}

TEST_F(ChatBoxTest, MessagesBreakIntoStoredLines) {
    const std::string esc = "\x1b";
    const std::string a44(44, 'a'), a40(40, 'a');
    const std::string link = "\t+255,ABCDEFGHIJ=7\t-";
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    } cases[] = {
        {"empty", "", {}},
        {"text and a line feed", "abc\n", {"abc"}},
        {"a line feed alone", "\n", {""}},
        {"two line feeds", "a\n\nb", {"a", "", "b"}},
        {"hard break of Latin", std::string(60, 'a'), {a44, std::string(16, 'a')}},
        {"soft break before a blank, which is dropped", a40 + " bbbbbbbbbb", {a40, "bbbbbbbbbb"}},
        {"a question mark stays with its word", a40 + "? x", {a40 + "?", "x"}},
        {"a full stop ending the text stays", a40 + ".", {a40 + "."}},
        {"no soft break before the margin", std::string(30, 'a') + " b", {std::string(30, 'a') + " b"}},
        {"a word the width would cut moves whole",
         std::string(30, 'a') + " " + std::string(20, 'b'),
         {std::string(30, 'a'), std::string(20, 'b')}},
        {"a moved word keeps the colour",
         esc + "R" + std::string(30, 'a') + " " + std::string(20, 'b'),
         {esc + "R" + std::string(30, 'a'), esc + "R" + std::string(20, 'b')}},
        {"a word with a colour inside is cut",
         std::string(30, 'a') + " bb" + esc + "G" + std::string(20, 'b'),
         {std::string(30, 'a') + " bb" + esc + "G" + std::string(11, 'b'), esc + "G" + std::string(9, 'b')}},
        {"wide characters break late", Repeat("中", 30), {Repeat("中", 24), Repeat("中", 6)}},
        {"colour carried over a wrap", esc + "R" + std::string(50, 'a'), {esc + "R" + a44, esc + "R" + "aaaaaa"}},
        {"bracket colour carried",
         esc + "[1;31m" + std::string(50, 'a'),
         {esc + "[1;31m" + a44, esc + "[1;31m" + "aaaaaa"}},
        {"no colour after a line feed", esc + "Rab\ncd", {esc + "Rab", "cd"}},
        {"link stored whole", "hi " + link, {"hi " + link}},
        {"link wraps with the colour", esc + "G" + a40 + link, {esc + "G" + a40, esc + "G" + link}},
        {"incomplete link ends the text", "ab\t+255,Bo=1 and more", {"ab"}},
        {"emotes count eight", "a" + Repeat("#12", 7), {"a" + Repeat("#12", 6), "#12"}},
        {"vip letter becomes an escape", "^vip*Rhi", {esc + "Rhi"}},
        {"vip at the very end stays", "ab^vip*", {"ab^vip*"}},
        {"vip without a letter stays", "^vip*1x", {"^vip*1x"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        box->Clear();
        box->AddMessage(c.text.c_str(), 42);
        EXPECT_EQ(Lines(), c.lines);
        for (const auto& l : box->lines) EXPECT_EQ(l.line_value, 42);
    }
}

TEST_F(ChatBoxTest, EmoteCodesAndTheDoubleRow) {
    struct Case {
        const char* text;
        uint8_t marker;
        uint8_t double_row;
    } cases[] = {
        {"#123 hello", 1, 1},   // emote 12 then '3'
        {"#7a", 1, 1},          // emote 7 then 'a'
        {"#89 channel", 1, 0},  // a one-row channel icon
        {"#55 missing", 1, 0},  // no icon 55: text
        {"say #12", 0, 0},      // a big emote in a message not starting with '#'
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->Clear();
        box->AddMessage(c.text, 0);
        ASSERT_EQ(box->LineCount(), 1);
        const int i = Index(0);
        EXPECT_EQ(uint8_t(box->ring.Line(i)[0]), c.marker);
        EXPECT_EQ(box->ring.double_row[size_t(i)], c.double_row);
        EXPECT_EQ(box->lines.front().text, c.text);
    }
    // The missing icon counts one character: eight of them fit where one emote would not.
    box->Clear();
    box->AddMessage((std::string(41, 'a') + "#55").c_str(), 0);
    EXPECT_EQ(box->LineCount(), 1);
    box->Clear();
    box->AddMessage((std::string(42, 'a') + "#12").c_str(), 0);
    EXPECT_EQ(box->LineCount(), 2);
}

TEST_F(ChatBoxTest, LinesKeepTheirTimeAndTheRingDropsTheOldest) {
    now = 5000;
    box->AddMessage("stamped", 3);
    EXPECT_EQ(box->ring.time[size_t(Index(0))], 5000);
    box->Clear();
    for (int i = 0; i < 300; ++i) box->AddMessage(("L" + std::to_string(i)).c_str(), i);
    EXPECT_EQ(box->LineCount(), 299);  // one buffer is always the line being filled
    EXPECT_EQ(box->lines.front().text, "L1");
    EXPECT_EQ(box->lines.front().line_value, 1);
    EXPECT_EQ(box->lines.back().text, "L299");

    // A view on the oldest line moves with it when that line is dropped.
    ChatLineRing ring;
    ring.SetCapacity(3, 40);
    ChatLineRing::Rules rules;
    ChatLineRing::Metrics metrics;
    metrics.chars_per_line = 49;
    metrics.glyph_width = FixedWidth;
    int view = 0;
    ring.Add("one", 0, 0, rules, metrics, &view);
    ring.Add("two", 0, 0, rules, metrics, &view);
    EXPECT_EQ(ring.oldest, 0);
    ring.Add("three", 0, 0, rules, metrics, &view);
    EXPECT_EQ(ring.oldest, 1);
    EXPECT_EQ(view, 1);
}

TEST_F(ChatBoxTest, CapacitiesAreClampedToAUsableRing) {
    struct Case {
        int count, length, want_count, want_length;
    } cases[] = {{300, 300, 300, 300}, {299, 299, 299, 299}, {-1, 400, 300, 300},
                 {0, 0, 2, 32},        {1, 5, 2, 32},        {4, 300, 4, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.count) + " x " + std::to_string(c.length));
        box->SetCapacity(c.count, c.length);
        EXPECT_EQ(box->ring.line_count, c.want_count);
        EXPECT_EQ(box->ring.line_len, c.want_length);
        box->AddMessage(Repeat("长", 100).c_str(), 0);
        box->AddMessage("x", 0);
        EXPECT_GE(box->LineCount(), 1);
        EXPECT_EQ(box->lines.back().text, "x");
    }
}

TEST_F(ChatBoxTest, ShownLinesSplitThePage) {
    struct Case {
        int n, shown, back;
    } cases[] = {{-1, 0, 17}, {7, 7, 10}, {100, 17, 0}, {0, 0, 17}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.n);
        box->SetShownLines(c.n);
        EXPECT_EQ(box->shown_rows, c.shown);
        EXPECT_EQ(box->back_rows, c.back);
    }
}

TEST_F(ChatBoxTest, TheNormalPaneFollowsTheNewestLines) {
    for (int i = 0; i < 50; ++i) box->AddMessage(("L" + std::to_string(i)).c_str(), 0);
    EXPECT_EQ(box->view, (box->ring.cur + 300 - 7) % 300);
    EXPECT_EQ(box->TopLineFor(7), (box->ring.cur + 300 - 7) % 300);
    box->SetShownLines(0);
    box->AddMessage("x", 0);
    EXPECT_EQ(box->view, box->ring.cur);
    box->ClearScreen();
    EXPECT_EQ(box->view, box->ring.cur);
    EXPECT_EQ(box->lines.back().text, "");  // the screen's fresh empty line
}

// A page is the rows drawn, a big emote's line two of them: for every
// placement of one or two big emote lines among sixteen, the normal pane
// following the newest lines shows the newest, and paging up to the oldest and
// down again passes no line over unseen and ends on the newest page.
TEST_F(ChatBoxTest, PagingBesideBigEmotesPassesNoLineUnseen) {
    constexpr int kLines = 16;
    WCanvas canvas(kChatX + kChatW + 10, kChatY + kChatH + 60);
    const int rows = box->shown_rows;
    const DrawnGlyphs::Rect pane{kChatX, kChatY + (box->gap_rows + box->back_rows) * box->line_h, kChatW,
                                 ChatBox::kTextTop + rows * box->line_h};
    auto word = [](int k) { return "L" + std::to_string(100 + k) + "."; };
    auto shown = [&] {
        DrawnGlyphs drawn;
        box->Draw(&canvas, 0, 0);
        return drawn.TextInside(pane);
    };
    int placements = 0;
    for (int p = 0; p < kLines; ++p)
        for (int q = p; q < kLines; ++q) {
            SCOPED_TRACE("big emotes on lines " + std::to_string(p) + " and " + std::to_string(q));
            box->Clear();
            for (int k = 0; k < kLines; ++k) box->AddMessage(((k == p || k == q ? "#12 " : "") + word(k)).c_str(), 0);
            std::set<int> seen;
            auto look = [&] {
                const std::string text = shown();
                for (int k = 0; k < kLines; ++k)
                    if (text.find(word(k)) != std::string::npos) seen.insert(k);
                return text;
            };
            const std::string newest = look();
            if (!box->font || !box->font->HasFace()) GTEST_SKIP() << "no font files";
            ASSERT_NE(newest.find(word(kLines - 1)), std::string::npos)
                << "the newest line is not in the pane: " << newest;
            for (int i = 0; i < kLines && box->view != box->ring.oldest; ++i) {
                box->PageUp();
                look();
            }
            ASSERT_EQ(box->view, box->ring.oldest);
            EXPECT_EQ(int(seen.size()), kLines) << "paging up passed lines over unseen";
            seen.clear();
            look();
            for (int i = 0; i < kLines && box->view != box->TopLineFor(rows); ++i) {
                box->PageDown();
                look();
            }
            EXPECT_EQ(box->view, box->TopLineFor(rows));
            EXPECT_EQ(int(seen.size()), kLines) << "paging down passed lines over unseen";
            ++placements;
        }
    EXPECT_EQ(placements, kLines * (kLines + 1) / 2);
}

TEST_F(ChatBoxTest, ScrollingStopsAtTheOldestAndNewestLines) {
    for (int i = 0; i < 30; ++i) box->AddMessage(("L" + std::to_string(i)).c_str(), 0);
    const int cur = box->ring.cur;  // 30
    box->LineUp();
    EXPECT_EQ(box->scrolled_back, 1);
    EXPECT_EQ(box->back_view, cur - box->back_rows);
    for (int i = 0; i < 100; ++i) box->LineUp();
    EXPECT_EQ(box->back_view, box->ring.oldest);
    for (int i = 0; i < 100; ++i) box->LineDown();
    EXPECT_EQ(box->back_view, box->TopLineFor(box->back_rows));

    box->ScrollToEnd();
    EXPECT_EQ(box->scrolled_back, 0);
    EXPECT_EQ(box->view, box->TopLineFor(7));
    // A page is the rows the normal pane shows (7 of the 21 rows the box holds).
    const int step = box->shown_rows;
    ASSERT_EQ(step, 7);
    const int before = box->view;
    box->PageUp();
    EXPECT_EQ(box->view, before - step);
    box->PageDown();
    EXPECT_EQ(box->view, before);
    box->PageUp();
    EXPECT_EQ(box->scrolled_back, 1);
    for (int i = 0; i < 10; ++i) box->PageUp();
    EXPECT_EQ(box->view, box->ring.oldest);
    for (int i = 0; i < 10; ++i) box->PageDown();
    EXPECT_EQ(box->view, box->TopLineFor(7));  // the newest page: a full pane, not one line

    box->ScrollToTop();
    EXPECT_EQ(box->view, box->ring.oldest);
    EXPECT_EQ(box->scrolled_back, 1);  // more than a page below
    box->ScrollToEnd();

    // Fewer lines than the scroll-back pane: it starts at the oldest line.
    box->Clear();
    box->AddMessage("only", 0);
    box->LineUp();
    EXPECT_EQ(box->back_view, box->ring.oldest);
    box->Clear();
    EXPECT_EQ(box->scrolled_back, 0);
    box->LineUp();
    box->LineDown();
    box->PageUp();
    box->PageDown();
}

TEST_F(ChatBoxTest, HitTestsFindLinesLinksAndEmotes) {
    box->AddMessage("\t+255,Bob=77\t- and \t*65280,[Sword]=5,6,7\t/", 0);
    box->AddMessage("#12 hi", 0);
    // Normal pane rows start below the gap and the scroll-back rows.
    const int first = box->gap_rows + box->back_rows;
    const int rowOf = [&] {
        int line = -1, upper = -1;
        for (int r = first; r < box->page_rows; ++r)
            if (box->HitTestLine(kChatX + 1, kChatY + r * box->line_h + 1, &line, &upper) && line == Index(0)) return r;
        return -1;
    }();
    ASSERT_GE(rowOf, first);
    const int y = kChatY + rowOf * box->line_h + 2;
    int number = 0;
    char name[8] = "junk";
    EXPECT_TRUE(box->HitTestPlayerLink(kChatX + 5, y, &number, name, sizeof name));
    EXPECT_EQ(number, 77);
    EXPECT_STREQ(name, "Bob");
    int a = 0, b = 0, c = 0;
    EXPECT_FALSE(box->HitTestItemLink(kChatX + 5, y, &a, &b, &c));
    // "Bob" takes 3 x 6 pixels, " and " 5 x 6, then the item link.
    EXPECT_TRUE(box->HitTestItemLink(kChatX + 18 + 30 + 3, y, &a, &b, &c));
    EXPECT_EQ(a, 5);
    EXPECT_EQ(b, 6);
    EXPECT_EQ(c, 7);
    EXPECT_FALSE(box->HitTestPlayerLink(kChatX + 20, y, &number, nullptr, 0));  // a blank

    // The double-height line: its upper row finds the emote, not the characters.
    const int upperY = y + box->line_h, lowerY = y + 2 * box->line_h;
    int line = 0, offset = 0, upper = 0;
    ASSERT_TRUE(box->HitTestLine(kChatX + 1, upperY, &line, &upper));
    EXPECT_EQ(upper, 1);
    EXPECT_TRUE(box->FindElementAt(kChatX + 10, upperY, &line, &offset));
    EXPECT_EQ(offset, 1);  // the '#'
    EXPECT_FALSE(box->FindElementAt(kChatX + 60, upperY, &line, &offset));
    ASSERT_TRUE(box->HitTestLine(kChatX + 1, lowerY, &line, &upper));
    EXPECT_EQ(upper, 0);
    EXPECT_TRUE(box->FindElementAt(kChatX + 60, lowerY, &line, &offset));
    EXPECT_EQ(offset, 5);  // 'h' after "#12 "

    // Outside the box or past the text.
    EXPECT_FALSE(box->HitTestLine(kChatX - 1, y, &line, &upper));
    EXPECT_FALSE(box->HitTestLine(kChatX + 1, kChatY + 1, &line, &upper));  // scroll-back rows while not scrolled
    EXPECT_FALSE(box->FindElementAt(kChatX + 300, lowerY, &line, &offset));
}

TEST_F(ChatBoxTest, SenderTagWidth) {
    struct Case {
        const char* text;
        int width;
    } cases[] = {
        {"Bob\x1b]: hello", 21},
        {"\x1bYBob\x1b]", 21},
        {"#89Bob\x1b]", 77},
        {"abcdefghijklmnopqrstuvwxy\x1b]", 133},
        {"", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        box->Clear();
        box->AddMessage(c.text, 0);
        EXPECT_EQ(box->GetTagWidth(Index(0)), c.width);
    }
    EXPECT_EQ(box->GetTagWidth(-1), 0);
    EXPECT_EQ(box->GetTagWidth(1000), 0);
}

TEST_F(ChatBoxTest, SaveToFileAppendsEveryStoredLine) {
    box->AddMessage("first\nsecond", 0);
    box->AddMessage("%s %n third", 0);
    const std::string path = dir() + "/test.txt";
    ASSERT_TRUE(box->SaveToFile(path.c_str()));
    EXPECT_EQ(ReadFile("test.txt"), "first\nsecond\n%s %n third\n");
    EXPECT_FALSE(box->SaveToFile((dir() + "/no/such/folder/x.txt").c_str()));
}

// Untrusted texts: whatever arrives, nothing crashes, no buffer is overrun and
// no stored line ends inside a character; drawing them is safe too.
TEST_F(ChatBoxTest, HostileTextsNeitherCrashNorSplitCharacters) {
    const std::string esc = "\x1b";
    const struct Case {
        const char* name;
        std::string text;
    } cases[] = {
        {"overlong Latin", std::string(5000, 'x')},
        {"overlong Chinese", Repeat("汉", 2000)},
        {"overlong without breaks", Repeat("\xf0\x9f\x98\x80", 500)},
        {"only escapes", Repeat(esc + "R", 400)},
        {"only bracket escapes", Repeat(esc + "[1;32m", 200)},
        {"unfinished bracket", "ab" + esc + "[1;3"},
        {"lone ESC at the end", "ab" + esc},
        {"ESC and a digit", esc + "1" + esc + "[" + esc + "[2;37"},
        {"cut character at the end", "ab\xe4\xb8"},
        {"cut four-byte character", "\xf0\x9f\x98"},
        {"stray continuation bytes", "\x80\x80\x80\x80\x80\x80 ok"},
        {"invalid lead bytes", "\xff\xfe\xf8\x80\x80\x80\x80"},
        {"link longer than a line", "a\t+255," + std::string(400, 'N') + "=1\t- b"},
        {"only links", Repeat("\t*255,[x]=1,2,3\t/", 60)},
        {"only emotes", "#" + Repeat("#12", 100)},
        {"emote code at the end", "abc#"},
        {"vip at every position", Repeat("^vip*", 50) + "^vip*R"},
        {"mixed", Repeat(esc + "[1;31m中#7\t+1,x=1\t-a ", 80)},
    };
    WCanvas canvas(360, 560);
    for (int capacity : {300, 32}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " in lines of " + std::to_string(capacity));
            box->SetCapacity(300, capacity);
            box->AddMessage(c.text.c_str(), 1);
            for (int k = 0; k < box->LineCount(); ++k) {
                const char* line = box->ring.Line(Index(k));
                EXPECT_LE(int(std::strlen(line + 1)), box->ring.line_len - 1);
                EXPECT_TRUE(EndsOnCharacter(line + 1)) << "line " << k;
            }
            box->LineUp();
            box->Draw(&canvas, 0, 0);
            box->ScrollToEnd();
            box->Draw(&canvas, 0, 0);
            int line = 0, offset = 0;
            for (int x = kChatX; x < kChatX + kChatW; x += 7)
                box->FindElementAt(x, kChatY + kChatH - 20, &line, &offset);
        }
    }
}

TEST_F(ChatBoxTest, DrawsColouredLinesWithAShadowAndTheSeparator) {
    box->measure = nullptr;
    box->AddMessage("\x1bRred", 0);
    WCanvas canvas(400, 560);
    EXPECT_EQ(box->Draw(&canvas, 0, 0), 1);
    const uint16_t red = RgbToPixel(0xFF0000), black = RgbToPixel(0);
    int reds = 0, blacks = 0;
    for (int y = 0; y < canvas.GetH(); ++y)
        for (int x = 0; x < canvas.GetW(); ++x) {
            if (canvas.RemainingAt(x, y) != 0) continue;
            reds += canvas.PixelAt(x, y) == red;
            blacks += canvas.PixelAt(x, y) == black;
        }
    if (box->font && box->font->HasFace()) {
        EXPECT_GT(reds, 0);
        EXPECT_GT(blacks, 0);
    }
    // The scroll-back pane and its separator need scroll-back mode.
    for (int i = 0; i < 40; ++i) box->AddMessage("line", 0);
    box->LineUp();
    WCanvas second(400, 560);
    box->Draw(&second, 0, 0);
    if (box->font && box->font->HasFace()) {
        EXPECT_GT(box->sep_bottom, box->sep_top);
    }
}

}  // namespace
