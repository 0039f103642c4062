// The description popup: measuring, placement at the screen's edges for each
// renderer, colours and line breaks, what it shows and when it stops, the
// worn-item comparison with its timed requests, and the framed text box.
//
// Placement is read from the fill picture: a solid cell picture drawn under the
// text, so the box's text area is where that colour shows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "platform/Clock.h"
#include "support/FakeClock.h"
#include "support/FakeCursor.h"
#include "support/GlobalsFixture.h"
#include "support/PictureFixtures.h"
#include "ui/ColorCode.h"
#include "ui/DescPopup.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"

using namespace picture_test;

namespace {

constexpr uint32_t kFill = 0x0000F8;  // survives RGB565 unchanged
constexpr char kFillPath[] = "menu/desctest/fill.tcb";

struct Box {
    int left = INT_MAX, top = INT_MAX, right = -1, bottom = -1;  // right, bottom exclusive
    bool Empty() const { return right < 0; }
};

// Where the pixels of exactly `rgb` lie.
Box Find(const WCanvas& c, uint32_t rgb) {
    Box b;
    const uint16_t p = RgbToPixel(rgb);
    for (int y = 0; y < c.GetH(); ++y)
        for (int x = 0; x < c.GetW(); ++x)
            if (c.RemainingAt(x, y) != 255 && c.PixelAt(x, y) == p) {
                b.left = std::min(b.left, x);
                b.top = std::min(b.top, y);
                b.right = std::max(b.right, x + 1);
                b.bottom = std::max(b.bottom, y + 1);
            }
    return b;
}

class DescPopupTest : public GlobalsFixture {
protected:
    void SetUp() override {
        GlobalsFixture::SetUp();
        if (!button_test::FontsInstalled()) GTEST_SKIP() << "font packages not installed";
        InstallFakeClock(100000);
        popup_ = std::make_unique<DescPopup>(nullptr, 0, 0, 0, 0);
        h_ = popup_->FontHeight();
        L_ = popup_->LineHeight();
        pack_ = std::make_unique<MemoryPack>(
            "menu/desctest.dat", MemoryPack::Members{{kFillPath, BuildTcb(button_test::Solid(h_ / 2, L_, kFill))}});
        ASSERT_EQ(fill_.Load(kFillPath), 0);
        popup_->frame.fill = &fill_.sprite;
    }
    void TearDown() override {
        RemoveFakeClock();
        popup_.reset();
        pack_.reset();
        GlobalsFixture::TearDown();
    }

    // The popup describes `subject`'s slot 1 with this text and renderer.
    void Describe(std::string text, DescPopup::Renderer renderer, int columns = 0) {
        described_ = std::move(text);
        popup_->subject = &subject_;
        popup_->slot = 1;
        popup_->describe = [this, renderer, columns](MenuWindow* s, int slot, DescPopup::Description& d) {
            if (s != &subject_ || slot != 1) return false;
            d.text = described_.c_str();
            d.renderer = renderer;
            d.columns = columns;
            d.worn_pos = worn_pos_;
            d.worn_desc = worn_;
            d.worn_desc_size = sizeof worn_;
            return true;
        };
    }

    Box DrawBox() {
        WCanvas canvas(800, 600);
        popup_->Draw(&canvas);
        return Find(canvas, kFill);
    }

    FakeCursor cursor_;  // the pointer, for the boxes that follow it
    std::unique_ptr<DescPopup> popup_;
    std::unique_ptr<MemoryPack> pack_;
    TcbImage fill_;
    MenuWindow subject_{0, 0, 10, 10};
    std::string described_;
    int worn_pos_ = 0;
    char worn_[64] = {};
    int h_ = 14, L_ = 16;
};

}  // namespace

TEST(DescPopupMeasureTest, CountsVisibleCharactersAndColumnsOfTheFirstLine) {
    struct Case {
        const char* text;
        int chars, columns;
    } cases[] = {
        {"", 0, 0},
        {"abc", 3, 3},
        {"ab\ncdef", 2, 2},
        {"\x1b[1;31mred\x1b[2;37;0m!", 4, 4},
        {"\x1b[32mgo\x1bYx", 3, 3},
        {"\x1b", 0, 0},    // a lone ESC at the end counts nothing
        {"\x1b[9", 2, 2},  // an unfinished escape: the ESC goes, "[9" shows
        {"金币 x", 4, 6},  // a Chinese character is one character, two columns
        {"\xC3", 1, 2},    // a cut character never steps past the end
        {"\xF0\x9F\x98\x80!", 2, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(CountLineChars(c.text), c.chars);
        EXPECT_EQ(CountLineColumns(c.text), c.columns);
    }
    EXPECT_EQ(CountLineChars(nullptr), 0);
}

TEST_F(DescPopupTest, MeasureTextGivesTheWidestLineAndTheLineCount) {
    struct Case {
        const char* text;
        int columns, lines;
    } cases[] = {
        {"abc", 3, 1},    {"ab\ncdef", 4, 2}, {"ab\ncdef\n", 4, 2},
        {"a\n\nb", 1, 3}, {"\n", 0, 1},       {"\x1b[1;33mgold\n金", 4, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        int w = -1, n = -1;
        popup_->MeasureText(c.text, &w, &n);
        EXPECT_EQ(w, c.columns * (h_ / 2));
        EXPECT_EQ(n, c.lines);
    }
    int w = 5, n = 7;
    popup_->MeasureText("", &w, &n);  // an empty text leaves the results
    EXPECT_EQ(w, 5);
    EXPECT_EQ(n, 7);
}

TEST_F(DescPopupTest, CentredBoxesStayOnTheScreen) {
    struct Case {
        const char* name;
        const char* text;
        int centre, top, bottom;
        int right;   // expected right end of the text area (-1: not checked)
        int left;    // expected left (-1: not checked)
        int boxTop;  // expected top of the text area (-1: not checked; -2: one line above 590)
    } cases[] = {
        {"one line at the right edge ends at 791", "Iron sword", 790, 100, 0, 791, -1, 100},
        {"one line at the left edge starts at 9", "Iron sword", 2, 100, 0, -1, 9, 100},
        {"several lines at the right edge end at 800", "Iron sword\nAttack 12", 790, 100, 0, 800, -1, 100},
        {"several lines left of 48 start at the centre", "Iron sword\nAttack 12", 30, 100, 0, -1, 30, 100},
        {"past the lower edge: ends at bottom", "Iron sword\nAttack 12\nLevel 3", 400, 580, 500, -1, -1, -1},
        {"one line past the lower edge without bottom: ends at top", "Iron sword", 400, 590, 0, -1, -1, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Describe(c.text, DescPopup::Renderer::Centred);
        popup_->SetAnchor(c.top, c.bottom, c.centre, 1);
        const Box b = DrawBox();
        ASSERT_FALSE(b.Empty());
        // Without edge pictures the stored outer rectangle is the text area.
        const int W = popup_->last_width;
        if (c.right >= 0) {
            EXPECT_EQ(popup_->last_left + W, c.right);
        }
        if (c.left >= 0) {
            EXPECT_EQ(popup_->last_left, c.left);
        }
        EXPECT_EQ(b.left, popup_->last_left);
        EXPECT_EQ(b.top, popup_->last_top);
        if (c.boxTop != -1) {
            EXPECT_EQ(b.top, c.boxTop == -2 ? 590 - L_ : c.boxTop);
        }
        if (c.bottom > 0) {
            EXPECT_EQ(b.bottom, c.bottom);
        }
    }
}

TEST_F(DescPopupTest, LeftAlignedAndFixedWidthBoxesKeepTheirEdges) {
    const int cw = h_ / 2;
    // A tip of 10 columns (70 pixels), one line, anchored near the right edge:
    // it ends at the anchor's centre.
    popup_->subject = nullptr;
    std::snprintf(popup_->text, sizeof popup_->text, "%s", "Close this");
    popup_->SetAnchor(200, 200, 780, 1);
    Box b = DrawBox();
    EXPECT_EQ(b.left, 780 - 10 * cw);
    EXPECT_EQ(b.top, 200);
    EXPECT_EQ(b.bottom, 200 + L_);
    // Several lines start at the centre, or end at 800.
    std::snprintf(popup_->text, sizeof popup_->text, "%s", "Close\nthis window");
    popup_->SetAnchor(200, 200, 100, 1);
    EXPECT_EQ(DrawBox().left, 100);
    popup_->SetAnchor(200, 200, 790, 1);
    EXPECT_EQ(DrawBox().left, 800 - 11 * cw);
    EXPECT_EQ(DrawBox().bottom, 200 + 2 * L_);

    // Fixed width: count columns whatever the text; one line near the right
    // edge ends at the centre when it would pass 790.
    Describe("x", DescPopup::Renderer::Fixed, 18);
    popup_->SetAnchor(300, 300, 780, 1);
    b = DrawBox();
    EXPECT_EQ(b.left, 780 - 18 * cw);
    EXPECT_EQ(b.right - b.left, 18 * cw);
    popup_->SetAnchor(300, 300, 400, 1);
    b = DrawBox();
    EXPECT_EQ(b.left, 400 - 9 * cw);
}

// A box whose text is indented (one centred line, a box that follows the
// pointer) is as much wider: its last glyph ends inside the frame's fill.
TEST_F(DescPopupTest, AnIndentedLineEndsInsideItsFrame) {
    cursor_.mouse_x = 400;
    cursor_.mouse_y = 300;
    popup_->cursor = &cursor_;
    const char* text = "A light blade for the roads. Attack +12.";
    for (int anchored : {1, 0}) {
        SCOPED_TRACE(anchored);
        Describe(text, DescPopup::Renderer::Centred);
        popup_->SetAnchor(100, 0, 400, anchored);
        WCanvas canvas(800, 600);
        popup_->Draw(&canvas);
        const Box fill = Find(canvas, kFill);
        ASSERT_FALSE(fill.Empty());
        // The text: what is drawn on the box's rows in another colour.
        int textRight = -1;
        const uint16_t fillPixel = RgbToPixel(kFill);
        for (int y = fill.top; y < fill.bottom; ++y)
            for (int x = 0; x < canvas.GetW(); ++x)
                if (canvas.RemainingAt(x, y) != 255 && canvas.PixelAt(x, y) != fillPixel)
                    textRight = std::max(textRight, x + 1);
        ASSERT_GT(textRight, fill.left);
        EXPECT_LE(textRight, fill.right) << "the text runs past its frame";
    }
}

TEST_F(DescPopupTest, FollowingBoxSitsAboveThePointer) {
    cursor_.mouse_x = 400;
    cursor_.mouse_y = 300;
    popup_->cursor = &cursor_;
    Describe("Potion", DescPopup::Renderer::Centred);
    popup_->SetAnchor(0, 0, 0, 0);
    Box b = DrawBox();
    EXPECT_EQ(popup_->top, 400);
    EXPECT_EQ(popup_->bottom, 284);
    EXPECT_EQ(b.top, 284);
    EXPECT_EQ(b.left, 400 - (h_ * 6) / 2 - 8);
    // Too far left: the box starts at the pointer.
    cursor_.mouse_x = 20;
    EXPECT_EQ(DrawBox().left, 20);
}

TEST_F(DescPopupTest, ColoursLinesAndShadows) {
    uint32_t red = 0, green = 0;
    ASSERT_TRUE(BrightColor('1', red));
    ASSERT_TRUE(DarkColor('2', green));
    Describe("\x1b[1;31mHHHH\x1b[2;37;0mHH\n\x1b[32mHHHH\nHHHH", DescPopup::Renderer::Left);
    popup_->SetAnchor(100, 100, 100, 1);
    WCanvas canvas(800, 600);
    popup_->Draw(&canvas);
    const Box r = Find(canvas, red), g = Find(canvas, green), w = Find(canvas, 0xFFFFFF), k = Find(canvas, 0);
    ASSERT_FALSE(r.Empty());
    ASSERT_FALSE(g.Empty());
    ASSERT_FALSE(w.Empty());
    ASSERT_FALSE(k.Empty());
    // Red on the first line, back to white after the reset; green on the
    // second; each line starts white again, so the third is white.
    EXPECT_LT(r.bottom, 100 + L_ + 1);
    EXPECT_GE(g.top, 100 + L_);
    EXPECT_LT(g.bottom, 100 + 2 * L_ + 1);
    EXPECT_GT(w.right, r.right);        // the white "HH" after the red
    EXPECT_GE(w.bottom, 100 + 2 * L_);  // and the white third line
    EXPECT_EQ(k.left, r.left + 1);      // the black shadow one pixel right
    // Every line starts at the box's left.
    EXPECT_EQ(g.left, r.left);
}

TEST_F(DescPopupTest, ShowsTextOrDescriptionAndNothingForPlaceholders) {
    // Nothing to show: nothing drawn.
    WCanvas canvas(800, 600);
    popup_->Draw(&canvas);
    EXPECT_FALSE(button_test::AnyInk(canvas));
    popup_->SetAnchor(100, 100, 300, 1);

    struct Case {
        const char* description;
        bool drawn;
    } cases[] = {{"Sword", true}, {"X123", false}, {"XSword of ages", false}, {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        Describe(c.description, DescPopup::Renderer::Centred);
        std::snprintf(popup_->text, sizeof popup_->text, "%s", "fallback");  // not tried for a known slot
        EXPECT_EQ(!DrawBox().Empty(), c.drawn);
    }
    // A slot the subject does not describe shows the popup's own text.
    popup_->slot = 2;
    EXPECT_FALSE(DrawBox().Empty());
    popup_->text[0] = '\0';
    EXPECT_TRUE(DrawBox().Empty());
}

TEST_F(DescPopupTest, StaysUntilClearedAndLongTextsAreCutSafely) {
    std::snprintf(popup_->text, sizeof popup_->text, "%s", "Open the map");
    popup_->SetAnchor(100, 100, 300, 1);
    const Box first = DrawBox();
    EXPECT_FALSE(first.Empty());
    const Box again = DrawBox();  // kept from frame to frame
    EXPECT_EQ(again.left, first.left);
    EXPECT_EQ(again.top, first.top);
    // A window the mouse left clears it: follow mode at the point, nothing shown.
    popup_->subject = &subject_;
    popup_->Clear(0, MakeMouseLParam(321, 123));
    EXPECT_EQ(popup_->top, 321);
    EXPECT_EQ(popup_->bottom, 123);
    EXPECT_EQ(popup_->anchored, 0);
    EXPECT_EQ(popup_->subject, nullptr);
    EXPECT_EQ(popup_->slot, 0);
    EXPECT_TRUE(DrawBox().Empty());

    // A description longer than the work buffer and an unterminated text are
    // cut, never read or written past their ends.
    Describe(std::string(1100, 'a') + "\n" + std::string(50, 'b'), DescPopup::Renderer::Centred);
    popup_->SetAnchor(100, 100, 300, 1);
    EXPECT_FALSE(DrawBox().Empty());
    popup_->subject = nullptr;
    std::memset(popup_->text, 'c', sizeof popup_->text);
    EXPECT_FALSE(DrawBox().Empty());
}

TEST_F(DescPopupTest, ComparisonRequestsTheWornDescriptionOnceAndAgainAfterTenSeconds) {
    std::vector<std::string> sent;
    popup_->send_line = [&](const char* line) { sent.emplace_back(line); };
    worn_pos_ = 3;
    Describe("Iron sword", DescPopup::Renderer::Centred);
    popup_->SetAnchor(100, 100, 300, 1);

    DrawBox();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], "desc 3\r\n");
    EXPECT_EQ(std::string(worn_), "X" + std::to_string(g_fakeNow / 1000));
    struct Step {
        uint32_t advance_ms;
        size_t sent;
    } steps[] = {{1000, 1}, {9000, 1}, {1500, 2}, {5000, 2}, {6000, 3}};
    for (const Step& s : steps) {
        g_fakeNow += s.advance_ms;
        DrawBox();
        EXPECT_EQ(sent.size(), s.sent) << "at " << g_fakeNow;
    }
    EXPECT_EQ(sent.back(), "desc 3\r\n");

    // The answer arrived: the worn item's box shows beside the first one.
    std::snprintf(worn_, sizeof worn_, "%s", "Old dagger\nAttack 4");
    WCanvas canvas(800, 600);
    popup_->Draw(&canvas);
    EXPECT_EQ(sent.size(), 3u);
    const Box both = Find(canvas, kFill);
    EXPECT_GT(both.right, popup_->last_left + popup_->last_width);
    EXPECT_LT(both.top, popup_->last_top);  // raised by a line

    // A stamp ahead of the clock (its seconds wrapped) asks again.
    std::snprintf(worn_, sizeof worn_, "X%u", g_fakeNow / 1000 + 100);
    DrawBox();
    EXPECT_EQ(sent.size(), 4u);

    // No worn item (position 0): no request.
    worn_pos_ = 0;
    worn_[0] = '\0';
    DrawBox();
    EXPECT_EQ(sent.size(), 4u);
}

TEST_F(DescPopupTest, TextBoxCornersAndScreenLimits) {
    WCanvas canvas(800, 600);
    struct Case {
        int x, y, corner;
        DescPopup::Rect want;  // for a 4-column, 2-line text
    } cases[] = {
        {100, 50, 0, {100, 50, 100 + 28, 50 + 32}},
        {100, 50, 1, {72, 50, 100, 82}},
        {100, 50, 2, {100, 18, 128, 50}},
        {800, 600, 3, {772, 568, 800, 600}},
        {-20, -20, 0, {0, 0, 28, 32}},
        {790, 590, 0, {772, 568, 800, 600}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " corner " << c.corner);
        const DescPopup::Rect r = popup_->DrawTextBox(&canvas, c.x, c.y, "Okay\nGo", c.corner, 0, true);
        const int cw = h_ / 2;
        EXPECT_EQ(r.left, c.want.left);
        EXPECT_EQ(r.top, c.want.top);
        EXPECT_EQ(r.right, c.want.left + 4 * cw);
        EXPECT_EQ(r.bottom, c.want.top + 2 * L_);
    }
    // An icon adds a line; an empty text draws nothing.
    DescPopup::Rect r = popup_->DrawTextBox(&canvas, 10, 10, "Okay", 0, 1, false);
    EXPECT_EQ(r.bottom - r.top, 2 * L_);
    WCanvas blank(100, 100);
    r = popup_->DrawTextBox(&blank, 10, 10, "", 0, 1, true);
    EXPECT_EQ(r.right, 0);
    EXPECT_EQ(r.bottom, 0);
    EXPECT_FALSE(button_test::AnyInk(blank));
}

// A tip a window's control showed goes with the window: once the window hides,
// nothing is drawn and the text is forgotten.
TEST_F(DescPopupTest, TipOfAWindowGoesWhenTheWindowHides) {
    struct Window : MenuWindow {
        Window() : MenuWindow(0, 0, 10, 10) {}
        bool IsShown() override { return shown; }
        bool shown = true;
    } window;
    for (const bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        window.shown = shown;
        std::strcpy(popup_->text, "Close");
        popup_->subject = &window;
        popup_->slot = 0;
        popup_->SetAnchor(100, 100, 400, 1);
        EXPECT_EQ(DrawBox().Empty(), !shown);
        EXPECT_EQ(popup_->text[0] == '\0', !shown);
    }
}
