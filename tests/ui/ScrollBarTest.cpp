// The scroll bar: thumb length and travel from the line count, lines and thumb
// offsets, presses beside the thumb, relative drags, callbacks and the drawing of
// the thumb from its three cells.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "PictureWriter.h"
#include "core/EditFocus.h"
#include "engine/WCanvas.h"
#include "engine/WTypes.h"
#include "support/PictureFixtures.h"
#include "ui/MenuWindow.h"
#include "ui/ScrollBar.h"
#include "ui/TcaAnimation.h"
#include "ui/WheelScroll.h"

using namespace picture_test;

namespace {

constexpr char kPack[] = "menu/scrolltest.dat";
constexpr char kThumb[] = "menu/scrolltest/thumb.tca";    // 16 x 16 cells
constexpr char kWide[] = "menu/scrolltest/wide.tca";      // 16 wide, 8 high
constexpr char kTwoFrames[] = "menu/scrolltest/two.tca";  // too few frames

// Frame 0 (middle) green, frame 1 (first cap) red, frame 2 (last cap) blue.
Bytes ThumbTca(int w, int h) { return BuildTca({Solid(w, h, 0x00FF00), Solid(w, h, 0xFF0000), Solid(w, h, 0x0000FF)}); }

struct Calls {
    std::vector<std::pair<int, int>> list;
    ControlCallback Bind() {
        return [this](int a, int b) { list.push_back({a, b}); };
    }
};

class Holder : public UiControl {
public:
    using UiControl::UiControl;
    int Render(WCanvas*, int, int) override { return 0; }
};

class ScrollBarTest : public ::testing::Test {
protected:
    ScrollBarTest()
        : pack_(kPack, {{kThumb, ThumbTca(16, 16)},
                        {kWide, ThumbTca(16, 8)},
                        {kTwoFrames, BuildTca({Solid(16, 16, 0x00FF00), Solid(16, 16, 0xFF0000)})}}),
          window_(100, 50, 300, 300) {}

    // A vertical bar 200 px long at (10, 20) of the window.
    std::unique_ptr<ScrollBar> Vertical(const char* path = kThumb) {
        return std::make_unique<ScrollBar>(&window_, 10, 20, 12, 200, path, ScrollBar::kStyleVertical);
    }
    // Screen point of control coordinates (cx, cy) of a bar at (10, 20).
    static LPARAM At(int cx, int cy) { return MakeMouseLParam(110 + cx, 70 + cy); }

    MemoryPack pack_;
    MenuWindow window_;
};

}  // namespace

TEST_F(ScrollBarTest, ConstructionLoadsThePictureAndSetsCounters) {
    auto bar = Vertical();
    ASSERT_NE(bar->GetAnim(), nullptr);
    EXPECT_EQ(bar->travel, 200 - 16);
    EXPECT_EQ(bar->thumb_len, 192);  // the whole bar in whole cells
    EXPECT_EQ(bar->lines_per_click, 1);
    EXPECT_EQ(bar->page, 10);
    EXPECT_EQ(bar->scale, 768);
    EXPECT_EQ(bar->line_count, 0);
    EXPECT_EQ(bar->GetLine(), 0);
    EXPECT_EQ(bar->ModifyStyle(ScrollBar::kStyleHorizontal, UiControl::kStyleSet), ScrollBar::kStyleVertical);
    EXPECT_TRUE(bar->IsVertical());
}

TEST_F(ScrollBarTest, ThumbLengthAndTravelFollowTheLineCount) {
    struct Case {
        int lines, travel, thumb;
    } cases[] = {
        {10, 27, 160},                                                    // 173 rounded down to cells
        {100, 152, 48},                                                   // travel capped, thumb three cells
        {1, 0, 192},    {0, 0, 192}, {2, 3, 192}, {1000000000, 152, 48},  // no overflow with huge counts
    };
    auto bar = Vertical();
    for (const Case& c : cases) {
        bar->SetLineCount(c.lines);
        EXPECT_EQ(bar->travel, c.travel) << c.lines;
        EXPECT_EQ(bar->thumb_len, c.thumb) << c.lines;
    }
    bar->SetLineCount(10);
    bar->SetThumbLength(70);  // whole cells
    EXPECT_EQ(bar->thumb_len, 64);
    EXPECT_EQ(bar->travel, 136);
    bar->SetThumbLength(5);  // at least three cells
    EXPECT_EQ(bar->thumb_len, 48);
    bar->SetThumbLength(999);
    EXPECT_EQ(bar->thumb_len, 192);
    EXPECT_EQ(bar->travel, 8);

    // A bar shorter than three cells cannot move its thumb.
    ScrollBar stub(&window_, 0, 0, 12, 40, kThumb, ScrollBar::kStyleVertical);
    stub.SetLineCount(10);
    EXPECT_EQ(stub.travel, 0);
    EXPECT_EQ(stub.thumb_len, 48);
    stub.SetLine(5);
    EXPECT_EQ(stub.GetLine(), 0);
    EXPECT_EQ(stub.ScrollTo(0, 0, 20), 0);
}

TEST_F(ScrollBarTest, SetLineClampsAndReportsLineAndOffset) {
    auto bar = Vertical();
    Calls calls;
    bar->SetChangeCallback(calls.Bind());
    bar->SetChangeCallback(nullptr);  // ignored
    bar->SetLineCount(10);
    ASSERT_EQ(bar->travel, 27);
    struct Case {
        int ask, line, offset;
    } cases[] = {{12, 9, 27}, {-3, 0, 0}, {5, 5, 15}, {9, 9, 27}, {1, 1, 3}};
    for (const Case& c : cases) {
        calls.list.clear();
        bar->SetLine(c.ask);
        EXPECT_EQ(bar->GetLine(), c.line) << c.ask;
        EXPECT_EQ(bar->pos_y, c.offset) << c.ask;
        ASSERT_EQ(calls.list.size(), 1u);
        EXPECT_EQ(calls.list[0], std::make_pair(c.line, c.offset));
    }
    // A bar without lines always reports line 0.
    bar->SetLineCount(0);
    bar->SetLine(4);
    EXPECT_EQ(bar->GetLine(), 0);
    EXPECT_EQ(bar->pos_y, 0);
}

TEST_F(ScrollBarTest, LineSurvivesRepeatedCountChanges) {
    auto bar = Vertical();
    bar->SetLineCount(10);
    bar->SetLine(9);
    for (int i = 0; i < 5; ++i) bar->SetLineCount(10);
    EXPECT_EQ(bar->GetLine(), 9);
    EXPECT_EQ(bar->pos_y, bar->travel);
    bar->SetLineCount(11);  // a row added: the view stays on line 9
    EXPECT_EQ(bar->GetLine(), 9);
    EXPECT_EQ(bar->pos_y, 27);
    bar->SetLineCount(5);  // rows removed: the last remaining line
    EXPECT_EQ(bar->GetLine(), 4);
    EXPECT_EQ(bar->pos_y, bar->travel);
    bar->SetLineCount(-2);
    EXPECT_EQ(bar->line_count, 0);
    EXPECT_EQ(bar->GetLine(), 0);

    // More lines than pixels: the line asked for is the line kept.
    bar->SetLineCount(1000);
    bar->SetLine(500);
    EXPECT_EQ(bar->GetLine(), 500);
    EXPECT_LE(bar->pos_y, bar->travel);
}

// Rows removed pull the view back: the window's callback and the control the
// bar sits in both hear the line the bar keeps, so that the first row shown
// follows the bar; a count that leaves the line where it was tells nobody.
TEST_F(ScrollBarTest, AShorterCountPullsTheViewBackAndTellsWhoFollowsIt) {
    Holder parent(&window_, 0, 0, 100, 300);
    auto bar = std::make_unique<ScrollBar>(&window_, 10, 20, 12, 200, kThumb, ScrollBar::kStyleVertical, &parent);
    Calls change, notify;
    bar->SetChangeCallback(change.Bind());
    bar->NotifySlot::Set(notify.Bind());
    bar->SetLineCount(20);
    ASSERT_EQ(bar->ScrollTo(0, 0, bar->travel), 1);
    ASSERT_EQ(bar->GetLine(), 19);
    struct Case {
        const char* what;
        int count, line;
        bool told;
    } cases[] = {
        {"rows removed", 5, 4, true},    {"the same count", 5, 4, false}, {"rows added", 9, 4, false},
        {"all but one row", 1, 0, true}, {"a few again", 6, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        change.list.clear();
        notify.list.clear();
        bar->SetLineCount(c.count);
        EXPECT_EQ(bar->GetLine(), c.line);
        ASSERT_EQ(change.list.size(), 1u);
        EXPECT_EQ(change.list[0], std::make_pair(c.line, bar->pos_y));
        if (c.told) {
            ASSERT_EQ(notify.list.size(), 1u);
            EXPECT_EQ(notify.list[0], std::make_pair(c.line, bar->pos_y));
        } else {
            EXPECT_TRUE(notify.list.empty());
        }
    }
    bar->SetLine(3);
    notify.list.clear();
    bar->SetLineCount(0);
    EXPECT_EQ(notify.list, (std::vector<std::pair<int, int>>{{0, 0}}));
}

TEST_F(ScrollBarTest, ScrollToMapsTheTravelOntoAllLines) {
    Holder parent(&window_, 0, 0, 100, 300);
    auto bar = std::make_unique<ScrollBar>(&window_, 10, 20, 12, 200, kThumb, ScrollBar::kStyleVertical, &parent);
    Calls change, notify;
    bar->SetChangeCallback(change.Bind());
    bar->NotifySlot::Set(notify.Bind());
    bar->SetLineCount(10);
    change.list.clear();
    struct Case {
        int y, line, offset;
    } cases[] = {{27, 9, 27}, {40, 9, 27}, {-5, 0, 0}, {14, 4, 14}, {3, 1, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(bar->ScrollTo(0, 999, c.y), 1);
        EXPECT_EQ(bar->GetLine(), c.line) << c.y;
        EXPECT_EQ(bar->pos_y, c.offset) << c.y;
        EXPECT_EQ(bar->pos_x, 0);  // the other axis is not touched
        EXPECT_EQ(change.list.back(), std::make_pair(c.line, c.offset));
        EXPECT_EQ(notify.list.back(), std::make_pair(c.line, c.offset));
    }
    EXPECT_EQ(change.list.size(), std::size(cases));
    EXPECT_EQ(notify.list.size(), std::size(cases));
    EXPECT_TRUE(bar->IsHover());

    bar->SetEnabled(false);
    EXPECT_EQ(bar->ScrollTo(0, 0, 10), 0);
    bar->SetEnabled(true);

    // Without a parent the notification does not run.
    auto alone = Vertical();
    Calls quiet;
    alone->NotifySlot::Set(quiet.Bind());
    alone->SetLineCount(10);
    EXPECT_EQ(alone->ScrollTo(0, 0, 10), 1);
    EXPECT_TRUE(quiet.list.empty());
}

TEST_F(ScrollBarTest, PressBesideTheThumbTurnsAPageAndOnTheThumbStartsADrag) {
    auto bar = Vertical();
    Calls own, change;
    bar->SetCallback(own.Bind());
    bar->SetChangeCallback(change.Bind());
    bar->SetLineCount(30);  // travel 87, the thumb 112 long
    bar->page = 7;
    bar->SetLine(20);
    change.list.clear();

    const int thumbTop = bar->pos_y;
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, thumbTop - 2)), 1);  // above: a page back
    EXPECT_EQ(bar->GetLine(), 13);
    EXPECT_EQ(bar->dragging, 0);
    EXPECT_TRUE(bar->IsPressed());
    EXPECT_EQ(own.list, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(change.list.back(), std::make_pair(13, bar->pos_y));
    EXPECT_EQ(bar->OnLButtonUp(0, At(5, 10)), 1);  // no drag: the hit test
    EXPECT_FALSE(bar->IsPressed());

    bar->SetLine(0);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 190)), 1);  // below the thumb (0..112)
    EXPECT_EQ(bar->GetLine(), 7);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 190)), 1);
    EXPECT_EQ(bar->GetLine(), 14);
    for (int i = 0; i < 5; ++i) bar->OnLButtonDown(MK_LBUTTON, At(5, 199));
    EXPECT_EQ(bar->GetLine(), 29);  // stops at the last line
    EXPECT_EQ(bar->pos_y, bar->travel);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, bar->pos_y + 50)), 1);  // on the thumb
    EXPECT_EQ(bar->dragging, 1);
    EXPECT_EQ(bar->drag_y, bar->pos_y + 50);
    EXPECT_EQ(own.list.size(), 9u);

    // Misses, a hidden bar, a disabled bar.
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(13, 10)), 0);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 201 + 13 + 1)), 0);
    bar->SetVisible(false);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 10)), 0);
    EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, At(5, 10)), 0);
    EXPECT_EQ(bar->OnLButtonUp(0, At(5, 10)), 0);
    bar->SetVisible(true);
    bar->SetEnabled(false);
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 10)), 0);
    EXPECT_EQ(own.list.size(), 9u);

    // Without lines there is nothing to move.
    auto empty = Vertical();
    EXPECT_EQ(empty->OnLButtonDown(MK_LBUTTON, At(5, 10)), 1);
    EXPECT_EQ(empty->pos_y, 0);
}

// The arrows the background draws beyond the track's ends (squares as wide as
// the bar, one pixel off it) move one line; a wheel notch over the window moves
// the bar beside the content under the pointer.
TEST_F(ScrollBarTest, ArrowsMoveALineAndTheWheelMovesTheBarBesideThePointer) {
    auto bar = Vertical();  // 12 wide: arrows at -13..-1 and 201..213
    Calls change;
    bar->SetChangeCallback(change.Bind());
    bar->SetLineCount(30);
    struct Case {
        int cx, cy, line;
    };
    const Case cases[] = {{5, 205, 1}, {0, 213, 2}, {12, 201, 3}, {5, -5, 2}, {5, -13, 1}, {5, -1, 0}, {5, -1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "press at " << c.cx << "," << c.cy);
        EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(c.cx, c.cy)), 1);
        EXPECT_EQ(bar->GetLine(), c.line);
        EXPECT_EQ(bar->dragging, 0);
    }
    EXPECT_EQ(change.list.back(), std::make_pair(0, 0));
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, -15)), 0);   // above the arrow
    EXPECT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(14, 205)), 0);  // beside it

    // Two bars: the wheel goes to the one right of the pointer whose height
    // spans it; a notch back (positive) moves up.
    ScrollBar other(&window_, 150, 20, 12, 200, kThumb, ScrollBar::kStyleVertical);
    other.SetLineCount(30);
    EXPECT_TRUE(WheelScrollWindow(&window_, 100 + 5, 50 + 100, -120));  // left of the first bar
    EXPECT_EQ(bar->GetLine(), kWheelLines);
    EXPECT_EQ(other.GetLine(), 0);
    EXPECT_TRUE(WheelScrollWindow(&window_, 100 + 60, 50 + 100, -120));  // between the bars
    EXPECT_EQ(other.GetLine(), kWheelLines);
    EXPECT_TRUE(WheelScrollWindow(&window_, 100 + 60, 50 + 100, 120));
    EXPECT_EQ(other.GetLine(), 0);
    EXPECT_EQ(bar->GetLine(), kWheelLines);
    // The view beside the pointer takes the wheel also when it has nothing to
    // scroll: the other list stays where it is.
    bar->SetLine(0);
    bar->SetLineCount(1);
    EXPECT_TRUE(WheelScrollWindow(&window_, 100 + 5, 50 + 100, -120));
    EXPECT_EQ(other.GetLine(), 0);
    EXPECT_TRUE(KeyScrollWindow(&window_, 100 + 5, 50 + 100, VK_NEXT));
    EXPECT_EQ(other.GetLine(), 0);
    EXPECT_TRUE(WheelScrollWindow(&window_, 100 + 60, 50 + 100, -120));  // beside the other one
    EXPECT_EQ(other.GetLine(), kWheelLines);
    other.SetLine(0);
    // A bar with nothing to scroll, or another window's, takes no wheel.
    bar->SetLineCount(0);
    other.SetLineCount(1);
    EXPECT_FALSE(WheelScrollWindow(&window_, 105, 150, -120));
    MenuWindow elsewhere(0, 0, 10, 10);
    EXPECT_FALSE(WheelScrollWindow(&elsewhere, 5, 5, -120));
}

// A window of pages behind tabs keeps every page's bar at one place but draws
// only the shown page's: the wheel moves the bar its latest draw showed, never
// a bar of a page behind a tab or of a hidden window.
TEST_F(ScrollBarTest, TheWheelMovesOnlyABarTheWindowsLatestDrawShowed) {
    class Paged : public MenuWindow {
    public:
        Paged() : MenuWindow(100, 50, 300, 300) {}
        bool IsShown() override { return shown; }
        void Draw(WCanvas* canvas) override { bars[page]->Draw(canvas); }
        std::unique_ptr<ScrollBar> bars[2];
        int page = 0;
        bool shown = true;
    } paged;
    for (auto& b : paged.bars) {
        b = std::make_unique<ScrollBar>(&paged, 10, 20, 12, 200, kThumb, ScrollBar::kStyleVertical);
        b->SetLineCount(30);
    }
    WCanvas canvas(400, 400);
    struct Case {
        const char* what;
        int page;
        bool shown;
        int lines0, lines1;  // after one notch on
    };
    const Case cases[] = {
        {"the first page", 0, true, kWheelLines, 0},
        {"the second page", 1, true, kWheelLines, kWheelLines},
        {"the first page again", 0, true, 2 * kWheelLines, kWheelLines},
        {"the window hidden", 0, false, 2 * kWheelLines, kWheelLines},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        paged.page = c.page;
        paged.shown = true;
        paged.DrawNamed(&canvas);
        paged.shown = c.shown;
        EXPECT_EQ(WheelScrollablesOf(&paged).size(), c.shown ? 1u : 0u);
        EXPECT_EQ(WheelScrollWindow(&paged, 105, 150, -120), c.shown);
        EXPECT_EQ(paged.bars[0]->GetLine(), c.lines0);
        EXPECT_EQ(paged.bars[1]->GetLine(), c.lines1);
    }
}

// The scrolling keys move the bar the wheel would take: Down and Up a line,
// PageDown and PageUp its page, End and Home to its last and first lines;
// other keys and a window with nothing to scroll take nothing.
TEST_F(ScrollBarTest, ScrollingKeysMoveTheBarBesideThePointer) {
    auto bar = Vertical();
    bar->SetLineCount(30);
    bar->page = 7;
    struct Case {
        int key;
        bool taken;
        int line;
    };
    const Case cases[] = {{VK_NEXT, true, 7}, {VK_NEXT, true, 14}, {VK_PRIOR, true, 7}, {VK_DOWN, true, 8},
                          {VK_UP, true, 7},   {VK_END, true, 29},  {VK_DOWN, true, 29}, {VK_NEXT, true, 29},
                          {VK_HOME, true, 0}, {VK_UP, true, 0},    {VK_PRIOR, true, 0}, {VK_LEFT, false, 0},
                          {'A', false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "key " << c.key);
        EXPECT_EQ(KeyScrollWindow(&window_, 105, 150, c.key), c.taken);
        EXPECT_EQ(bar->GetLine(), c.line);
    }
    bar->SetLineCount(1);
    EXPECT_FALSE(KeyScrollWindow(&window_, 105, 150, VK_NEXT));
}

// A focused text field, one line or several, keeps its caret keys (Up, Down,
// Home, End); the page keys still page the list beside the pointer.
TEST_F(ScrollBarTest, AFocusedTextFieldKeepsItsCaretKeys) {
    auto bar = Vertical();
    bar->SetLineCount(30);
    bar->page = 7;
    struct Field : EditControl {
        int OnKeyDown(int, LPARAM) override { return 0; }
        int OnChar(int, LPARAM) override { return 0; }
    } field;
    struct Case {
        int kind, key;
        bool taken;
    };
    const Case cases[] = {
        {kEditKindMemo, VK_DOWN, false}, {kEditKindMemo, VK_UP, false},  {kEditKindMemo, VK_END, false},
        {kEditKindMemo, VK_HOME, false}, {kEditKindMemo, VK_NEXT, true}, {kEditKindMemo, VK_PRIOR, true},
        {kEditKindBox, VK_END, false},   {kEditKindBox, VK_DOWN, false}, {kEditKindBox, VK_NEXT, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " key " << c.key);
        SetEditFocus(&field, c.kind);
        const int before = bar->GetLine();
        EXPECT_EQ(KeyScrollWindow(&window_, 105, 150, c.key), c.taken);
        EXPECT_EQ(bar->GetLine() != before, c.taken);
        ClearEditFocus();
    }
    // Without the focus the caret keys scroll again.
    EXPECT_TRUE(KeyScrollWindow(&window_, 105, 150, VK_END));
    EXPECT_EQ(bar->GetLine(), 29);
}

TEST_F(ScrollBarTest, DragFollowsRelativeMotionAndStopsAtTheEnds) {
    auto bar = Vertical();
    bar->SetLineCount(10);
    ASSERT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 5)), 1);
    ASSERT_EQ(bar->dragging, 1);
    EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, At(5, 14)), 1);
    EXPECT_EQ(bar->pos_y, 9);
    EXPECT_EQ(bar->GetLine(), 3);
    EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, At(5, 100)), 1);  // past the end
    EXPECT_EQ(bar->pos_y, 27);
    EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, At(5, 260)), 1);  // outside the bar, still dragging
    EXPECT_EQ(bar->pos_y, 27);
    EXPECT_EQ(bar->OnMouseMove(MK_LBUTTON, At(5, 257)), 1);  // back: moves at once
    EXPECT_EQ(bar->pos_y, 24);
    EXPECT_EQ(bar->OnLButtonUp(0, At(5, 257)), 1);  // ends the drag
    EXPECT_EQ(bar->dragging, 0);
    EXPECT_FALSE(bar->IsPressed());
    EXPECT_EQ(bar->OnLButtonUp(0, At(5, 257)), 0);  // no drag, no hit

    // A move with the button up ends a drag.
    ASSERT_EQ(bar->OnLButtonDown(MK_LBUTTON, At(5, 30)), 1);
    ASSERT_EQ(bar->dragging, 1);
    EXPECT_EQ(bar->OnMouseMove(0, At(5, 10)), 1);  // a hit, no drag
    EXPECT_EQ(bar->dragging, 0);
    EXPECT_EQ(bar->pos_y, 24);
    EXPECT_EQ(bar->OnMouseMove(0, At(50, 10)), 0);
    EXPECT_FALSE(bar->IsHover());
}

TEST_F(ScrollBarTest, HorizontalBarUsesWidthAndX) {
    ScrollBar bar(&window_, 10, 20, 200, 12, kWide, ScrollBar::kStyleHorizontal);
    EXPECT_FALSE(bar.IsVertical());
    bar.SetLineCount(10);
    EXPECT_EQ(bar.travel, 27);
    EXPECT_EQ(bar.thumb_len, 160);
    EXPECT_EQ(bar.ScrollTo(0, 27, 999), 1);
    EXPECT_EQ(bar.pos_x, 27);
    EXPECT_EQ(bar.pos_y, 0);
    EXPECT_EQ(bar.GetLine(), 9);
    EXPECT_EQ(bar.OnLButtonDown(MK_LBUTTON, At(3, 5)), 1);  // left of the thumb: a page back
    EXPECT_EQ(bar.pos_x, 0);
    EXPECT_EQ(bar.OnLButtonDown(MK_LBUTTON, At(200 + 5, 5)), 1);  // the arrow beyond the right end
    EXPECT_EQ(bar.GetLine(), 1);
}

TEST_F(ScrollBarTest, MissingPictureKeepsTheLogic) {
    auto bar = Vertical("menu/scrolltest/none.tca");
    EXPECT_EQ(bar->GetAnim(), nullptr);
    EXPECT_EQ(bar->travel, 200);  // the whole bar
    bar->SetThumbLength(64);
    EXPECT_EQ(bar->thumb_len, 0);
    Calls calls;
    bar->SetChangeCallback(calls.Bind());
    bar->SetLineCount(10);
    EXPECT_EQ(bar->travel, 200);
    bar->SetLine(12);
    EXPECT_EQ(bar->GetLine(), 9);
    EXPECT_EQ(bar->pos_y, 200);
    EXPECT_EQ(calls.list.back(), std::make_pair(9, 200));
    WCanvas canvas(400, 400);
    canvas.Reset();
    EXPECT_EQ(bar->Draw(&canvas), 0);
    EXPECT_EQ(canvas.RemainingAt(116, 70), 255);

    // A later load fills the picture in; a failed one keeps it.
    EXPECT_TRUE(bar->Load(kThumb));
    EXPECT_EQ(bar->travel, 184);
    EXPECT_FALSE(bar->Load("menu/scrolltest/none.tca"));
    EXPECT_NE(bar->GetAnim(), nullptr);
}

TEST_F(ScrollBarTest, RenderDrawsCapsAndMiddleCellsCentredOnTheBar) {
    auto bar = Vertical();
    bar->SetLineCount(10);  // thumb 160 px: cap, 8 middle cells, cap
    bar->SetLine(5);        // offset 15
    WCanvas canvas(400, 400);
    canvas.Reset();
    canvas.change = 0;
    EXPECT_EQ(bar->Draw(&canvas), 1);
    EXPECT_EQ(canvas.change, 0);  // restored by the draw's scope
    EXPECT_EQ(bar->geom.dirty, 0);
    // x = 110 + 12/2 - 16/2 = 108; the thumb starts at 70 + 15 = 85.
    const int x = 108, top = 85;
    EXPECT_EQ(bar->geom.last_x, x);
    EXPECT_EQ(bar->geom.last_y, top);
    const uint16_t red = canvas.PixelAt(x, top);
    const uint16_t green = canvas.PixelAt(x, top + 16);
    const uint16_t blue = canvas.PixelAt(x, top + 144);
    EXPECT_NE(red, green);
    EXPECT_NE(green, blue);
    EXPECT_EQ(canvas.RemainingAt(x, top), 0);
    EXPECT_EQ(canvas.PixelAt(x + 15, top + 15), red);
    for (int c = 1; c <= 8; ++c) EXPECT_EQ(canvas.PixelAt(x, top + 16 * c), green) << c;
    EXPECT_EQ(canvas.PixelAt(x, top + 159), blue);
    EXPECT_EQ(canvas.RemainingAt(x, top + 160), 255);
    EXPECT_EQ(canvas.RemainingAt(x, top - 1), 255);
    EXPECT_EQ(canvas.RemainingAt(x - 1, top), 255);
    EXPECT_EQ(canvas.RemainingAt(x + 16, top), 255);

    // Hidden by style or by the visible flag: nothing.
    WCanvas other(400, 400);
    other.Reset();
    bar->style |= ScrollBar::kStyleHidden;
    EXPECT_EQ(bar->Draw(&other), 0);
    bar->style &= ~ScrollBar::kStyleHidden;
    bar->SetVisible(false);
    EXPECT_EQ(bar->Draw(&other), 0);
    EXPECT_EQ(other.RemainingAt(x, top), 255);
    EXPECT_EQ(bar->Draw(nullptr), 0);
}

TEST_F(ScrollBarTest, RenderBlendsTheMiddleAndShortThumbIsThreeCells) {
    ScrollBar bar(&window_, 10, 20, 200, 12, kWide, ScrollBar::kStyleHorizontal);
    bar.SetLineCount(100);  // three cells: 48 px
    WCanvas canvas(400, 400);
    canvas.Reset();
    EXPECT_EQ(bar.Render(&canvas, 3, 256 + 100), 1);  // alpha taken modulo 256
    EXPECT_EQ(bar.GetAnim()->frames[0].GetUserData(), 100);
    // y = 70 + 12/2 - 8/2 = 72; cells at x 110, 126, 142; only the middle one
    // takes the alpha.
    EXPECT_EQ(canvas.RemainingAt(110, 72), 0);
    EXPECT_EQ(canvas.RemainingAt(126, 72), 155);
    EXPECT_EQ(canvas.RemainingAt(141, 79), 155);
    EXPECT_EQ(canvas.RemainingAt(142, 79), 0);
    EXPECT_EQ(canvas.RemainingAt(158, 72), 255);
    EXPECT_EQ(canvas.RemainingAt(126, 71), 255);
    EXPECT_EQ(canvas.RemainingAt(126, 80), 255);

    // A picture with fewer than three frames draws what it has.
    ScrollBar two(&window_, 10, 20, 12, 200, kTwoFrames, ScrollBar::kStyleVertical);
    two.SetLineCount(100);
    WCanvas c2(400, 400);
    c2.Reset();
    EXPECT_EQ(two.Draw(&c2), 1);
    EXPECT_EQ(c2.RemainingAt(108, 70), 0);
    EXPECT_EQ(c2.RemainingAt(108, 86), 0);
    EXPECT_EQ(c2.RemainingAt(108, 102), 255);
}

// A list that fits its view (no lines, or one) has nothing to scroll: its bar
// draws no thumb instead of a column of cells from end to end; from two lines on
// the thumb shows, as long as the line count gives. A thumb length set directly
// (the gauges built on the bar) draws whatever the line count.
TEST_F(ScrollBarTest, ThumbShowsOnlyWhenThereIsSomethingToScroll) {
    struct Case {
        int lines;
        int cells;  // 16-px cells drawn down the 200-px bar
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{2, 12}, Case{10, 10}, Case{100, 3}}) {
        SCOPED_TRACE(c.lines);
        auto bar = Vertical();
        bar->SetLineCount(c.lines);
        WCanvas canvas(400, 400);
        canvas.Reset();
        EXPECT_EQ(bar->Draw(&canvas), c.cells > 0 ? 1 : 0);
        int cells = 0;
        for (int y = 70; y < 270; y += 16) cells += canvas.RemainingAt(108, y) == 0 ? 1 : 0;
        EXPECT_EQ(cells, c.cells);
    }
    auto gauge = Vertical();
    gauge->SetThumbLength(64);
    WCanvas canvas(400, 400);
    canvas.Reset();
    EXPECT_EQ(gauge->Draw(&canvas), 1);
    EXPECT_EQ(canvas.RemainingAt(108, 70 + 63), 0);
    EXPECT_EQ(canvas.RemainingAt(108, 70 + 64), 255);
}
