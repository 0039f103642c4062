// The list control: rows and the selection kept by the row operations,
// scrolling, clicks and hovers with their reports, columns, colour escapes and
// the selected row's complement colour, and the icon list's icons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ImageButtonFixtures.h"
#include "PictureWriter.h"
#include "engine/WCanvas.h"
#include "engine/WPixel.h"
#include "support/PictureFixtures.h"
#include "ui/IconListCtrl.h"
#include "ui/ListCtrl.h"
#include "ui/MenuWindow.h"

using button_test::FontsInstalled;
using picture_test::MemoryPack;

namespace {

constexpr int kRowH = ListCtrl::kFontHeight + 2;  // 15

class ListCtrlTest : public ::testing::Test {
protected:
    // A list at screen (20, 30), 100 wide, ten rows high, with `n` rows "r0"...
    std::unique_ptr<ListCtrl> List(int n) {
        auto l = std::make_unique<ListCtrl>(&win, 10, 20, 100, 10 * kRowH);
        for (int i = 0; i < n; ++i) l->AddRow(("r" + std::to_string(i)).c_str());
        return l;
    }
    MenuWindow win{10, 10, 300, 300};
    WCanvas canvas{200, 220};
};

struct Report {
    int event, row;
};

bool HasPixel(const WCanvas& c, int x0, int y0, int x1, int y1, uint16_t pixel) {
    for (int y = std::max(y0, 0); y < std::min(y1, c.GetH()); ++y)
        for (int x = std::max(x0, 0); x < std::min(x1, c.GetW()); ++x)
            if (c.RemainingAt(x, y) == 0 && c.PixelAt(x, y) == pixel) return true;
    return false;
}

}  // namespace

TEST_F(ListCtrlTest, RowArrayGrowsBy32) {
    auto l = List(32);
    EXPECT_EQ(l->row_capacity, 32);
    EXPECT_EQ(l->AddRow("x"), 33);
    EXPECT_EQ(l->row_capacity, 64);
    EXPECT_STREQ(l->GetCell(32, 0), "x");
}

TEST_F(ListCtrlTest, InsertAndDeleteKeepTheSelectionOnItsRow) {
    struct Case {
        const char* name;
        int selected;
        bool insert;  // else delete
        int index;
        int rows_after;
        int selected_after;
    } cases[] = {
        {"insert at the end appends", 1, true, 3, 4, 1},  {"insert before the selection", 0, true, 0, 4, 1},
        {"insert after the selection", 0, true, 2, 4, 0}, {"delete the selected row", 1, false, 1, 2, -1},
        {"delete a row above", 2, false, 0, 2, 1},        {"delete the last row, selected", 2, false, 2, 2, -1},
        {"delete a row below", 0, false, 2, 2, 0},        {"delete outside the rows", 1, false, 3, 3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = List(3);
        l->selected_row = c.selected;
        if (c.insert) {
            EXPECT_EQ(l->InsertRow("new", c.index), c.rows_after);
        } else {
            EXPECT_EQ(l->DeleteRow(c.index), c.index < 3);
        }
        EXPECT_EQ(l->GetRowCount(), c.rows_after);
        EXPECT_EQ(l->selected_row, c.selected_after);
        if (c.insert) {
            EXPECT_STREQ(l->GetCell(std::min(c.index, 3), 0), "new");
        }
    }
}

TEST_F(ListCtrlTest, ScrollToKeepsTheViewInsideTheRows) {
    struct Case {
        int rows, to, first;
    } cases[] = {{30, 1000, 20}, {30, 7, 7}, {30, 20, 20}, {30, 21, 20}, {30, -3, 0}, {3, 5, 0}, {0, 2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, to " << c.to);
        auto l = List(c.rows);
        ASSERT_EQ(l->visible_rows, 10);
        l->ScrollTo(c.to);
        EXPECT_EQ(l->first_row, c.first);
    }
}

TEST_F(ListCtrlTest, ClicksAndHoversPickRowsAndReport) {
    // The list's screen rectangle: (20, 30) .. (120, 180).
    struct Case {
        const char* name;
        int event;  // 0 click, 1 right click, 4 hover
        int x, y;
        int result;
        int selected, hover;
        int reported;  // -2: nothing reported
    } cases[] = {
        {"click on row 2", 0, 50, 30 + 2 * kRowH + 1, 1, 2, 7, 2},
        {"right click on row 1", 1, 50, 30 + kRowH, 1, 1, 7, 1},
        {"click on the top edge", 0, 20, 30, 1, 0, 7, 0},
        {"click below the last row keeps the selection", 0, 50, 30 + 5 * kRowH, 1, 3, 7, 3},
        {"click on the bottom edge", 0, 120, 180, 1, 3, 7, 3},
        {"click left of the list", 0, 19, 40, 0, 3, 7, -2},
        {"hover on row 2", 4, 50, 30 + 2 * kRowH, 1, 3, 2, 2},
        {"hover below the last row", 4, 50, 30 + 6 * kRowH, 1, 3, -1, -1},
        {"hover outside keeps the hover row", 4, 121, 40, 0, 3, 7, -2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = List(4);
        l->selected_row = 3;
        l->hover_row = 7;
        std::vector<Report> owner;
        l->on_event.Set([&](int e, int r) { owner.push_back({e, r}); });
        const LPARAM at = MakeMouseLParam(c.x, c.y);
        int r = 0;
        if (c.event == 0) r = l->OnLButtonDown(0, at);
        if (c.event == 1) r = l->RightClickAt(0, at);
        if (c.event == 4) r = l->OnMouseMove(0, at);
        EXPECT_EQ(r, c.result);
        EXPECT_EQ(l->selected_row, c.selected);
        EXPECT_EQ(l->hover_row, c.hover);
        if (c.reported == -2) {
            EXPECT_TRUE(owner.empty());
        } else {
            ASSERT_EQ(owner.size(), 1u);
            EXPECT_EQ(owner[0].event, c.event);
            EXPECT_EQ(owner[0].row, c.reported);
        }
    }
}

TEST_F(ListCtrlTest, ParentHearsOnlyWhenTheListHasOne) {
    auto alone = List(2);
    int heard = 0;
    alone->notify.Set([&](int, int) { ++heard; });
    alone->OnLButtonDown(0, MakeMouseLParam(30, 31));
    EXPECT_EQ(heard, 0);

    struct Holder : UiControl {
        using UiControl::UiControl;
        int Render(WCanvas*, int, int) override { return 0; }
    } holder(&win, 10, 20, 100, 200);
    ListCtrl child(&win, 0, 0, 100, 10 * kRowH, &holder);
    child.AddRow("a");
    child.notify.Set([&](int e, int r) { heard = 100 * e + r + 1; });
    EXPECT_EQ(child.OnLButtonDown(0, MakeMouseLParam(30, 31)), 1);
    EXPECT_EQ(heard, 1);  // event 0, row 0
    EXPECT_EQ(child.selected_row, 0);
}

TEST_F(ListCtrlTest, HiddenListTakesNothing) {
    auto l = List(3);
    l->SetShown(false);
    EXPECT_EQ(l->OnLButtonDown(0, MakeMouseLParam(30, 31)), 0);
    EXPECT_EQ(l->OnMouseMove(0, MakeMouseLParam(30, 31)), 0);
    EXPECT_EQ(l->selected_row, -1);
    EXPECT_EQ(l->Render(&canvas, 0, 255), 0);
}

TEST_F(ListCtrlTest, ColumnSettersClamp) {
    auto l = List(1);
    l->SetColumnCount(9);
    EXPECT_EQ(l->column_count, 5);
    l->SetColumnCount(0);
    EXPECT_EQ(l->column_count, 1);
    l->SetColumnWidth(0, 0);
    EXPECT_EQ(l->column_widths[0], 1);
    l->SetColumnWidth(0, 500);
    EXPECT_EQ(l->column_widths[0], 100);
    l->SetColumnWidth(3, 20);  // not a used column
    EXPECT_EQ(l->column_widths[3], 0);
    EXPECT_EQ(l->SetCell("x", 0, 2), 0);
    EXPECT_EQ(l->GetCell(5, 0), nullptr);
}

TEST_F(ListCtrlTest, SetWidthResizesTheLastColumnOnlyWhenItKeepsAPixel) {
    struct Case {
        int width;
        int w_after, last_after;
    } cases[] = {{150, 150, 110}, {60, 60, 20}, {40, 100, 60}, {20, 100, 60}, {-5, 100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        auto l = List(0);
        l->SetColumnCount(2);
        l->SetColumnWidth(0, 40);
        l->SetColumnWidth(1, 60);
        l->SetWidth(c.width);
        EXPECT_EQ(l->geom.w, c.w_after);
        EXPECT_EQ(l->column_widths[1], c.last_after);
        EXPECT_EQ(l->select_bars[1].IsValid() ? l->select_bars[1].GetW() : c.last_after, c.last_after);
    }
}

TEST_F(ListCtrlTest, WidestRowIsEstimatedFromTheFirstCell) {
    auto l = List(0);
    EXPECT_EQ(l->GetWidestRow(), -1);
    l->AddRow("abc");
    l->AddRow("abcdef");
    EXPECT_EQ(l->GetWidestRow(), 36);
}

TEST_F(ListCtrlTest, EscapesColourTheCellsAndTheSelectedRowTakesTheComplement) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    struct Case {
        const char* name;
        const char* cell;
        bool selected;
        uint16_t expect;  // a pixel the row shows
        uint16_t absent;  // a pixel it must not show
    } cases[] = {
        {"bright red escape", "\x1b[1;31mMMMM", false, RgbToPixel(0xFF0000), RgbToPixel(0x00FF00)},
        {"letter R is red too", "\x1bRMMMM", false, RgbToPixel(0xFF0000), RgbToPixel(0x00FF00)},
        {"back to the row colour", "\x1b[1;31m\x1b[2;37;0mMMMM", false, RgbToPixel(0x00FF00), RgbToPixel(0xFF0000)},
        {"selected row: the bar's complement", "MMMM", true, uint16_t((31 << 11) | (63 << 5) | 15),
         RgbToPixel(0x00FF00)},
        {"selected row back to the row colour", "\x1b[2;37;0mMMMM", true, RgbToPixel(0x00FF00),
         uint16_t((31 << 11) | (63 << 5) | 15)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto l = List(0);
        l->text_color = 0x00FF00;
        l->AddRow(c.cell);
        if (c.selected) l->selected_row = 0;
        canvas.Reset();
        EXPECT_EQ(l->Draw(&canvas), 1);
        EXPECT_TRUE(HasPixel(canvas, 20, 30, 120, 30 + kRowH, c.expect));
        EXPECT_FALSE(HasPixel(canvas, 20, 30, 120, 30 + kRowH, c.absent));
    }
}

// A text longer than its column is cut where the column ends: nothing of it
// lies past the list's right edge or over the next column; a short one is whole.
TEST_F(ListCtrlTest, ATextLongerThanItsColumnIsCutAtTheColumnsEnd) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const uint16_t ink = RgbToPixel(0x00FF00);
    struct Case {
        const char* name;
        int width;         // the list's (and its one column's) width
        const char* cell;  // drawn from the list's left edge at screen x 20
        bool reaches_end;  // ink in the column's last twenty pixels
    } cases[] = {
        {"short name, wide list", 100, "Moss", false},
        {"long name, narrow list", 40, "Moss Sprite of the Vale", true},
        {"long name, wide list", 100, "Moss Sprite of the Vale, the Eldest", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListCtrl l(&win, 10, 20, c.width, 10 * kRowH);
        l.text_color = 0x00FF00;
        l.AddRow(c.cell);
        canvas.Reset();
        l.Draw(&canvas);
        EXPECT_TRUE(HasPixel(canvas, 20, 30, 20 + c.width, 30 + kRowH, ink));
        EXPECT_EQ(HasPixel(canvas, 20 + c.width - 20, 30, 20 + c.width, 30 + kRowH, ink), c.reaches_end);
        EXPECT_FALSE(HasPixel(canvas, 20 + c.width, 30, 200, 30 + kRowH, ink)) << "ink past the list";
    }
}

// A right-aligned or centred cell shows whole: its last character's ink ends
// inside the column (right-aligned, near its end) and nothing is cut, however
// wide the digits and however many bytes a character takes.
TEST_F(ListCtrlTest, AlignedCellsShowWholeInsideTheirColumn) {
    if (!FontsInstalled()) GTEST_SKIP() << "font packages not installed";
    const uint16_t ink = RgbToPixel(0x00FF00);
    // Ink columns of the row at screen y 30, between x0 and x1.
    const auto inkSpan = [&](int x0, int x1, int* first, int* last) {
        *first = -1;
        *last = -1;
        for (int x = x0; x < x1; ++x)
            if (HasPixel(canvas, x, 30, x + 1, 30 + kRowH, ink)) {
                if (*first < 0) *first = x;
                *last = x;
            }
    };
    struct Case {
        const char* cell;
        int align;
    } cases[] = {
        {"1234567890", ListCtrl::kAlignRight},  {"99999", ListCtrl::kAlignRight},
        {"\x1bG88888", ListCtrl::kAlignRight},  {"小明小明", ListCtrl::kAlignRight},
        {"1234567890", ListCtrl::kAlignCentre},
    };
    constexpr int kColumn = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.cell);
        // The same text left-aligned in a column wide enough: its whole ink.
        ListCtrl wide(&win, 10, 20, 180, kRowH);
        wide.text_color = 0x00FF00;
        wide.AddRow(c.cell);
        canvas.Reset();
        wide.Draw(&canvas);
        int wholeFirst = 0, wholeLast = 0;
        inkSpan(20, 200, &wholeFirst, &wholeLast);
        ASSERT_GE(wholeFirst, 0);
        ListCtrl l(&win, 10, 20, kColumn, kRowH);
        l.text_color = 0x00FF00;
        l.SetColumnAlign(c.align, 0);
        l.AddRow(c.cell);
        canvas.Reset();
        l.Draw(&canvas);
        int first = 0, last = 0;
        inkSpan(20, 200, &first, &last);
        EXPECT_EQ(last - first, wholeLast - wholeFirst) << "the text is cut";
        EXPECT_GE(first, 20);
        EXPECT_LT(last, 20 + kColumn);
        // The last glyph's own margin stays after its ink.
        if (c.align == ListCtrl::kAlignRight) EXPECT_GE(last, 20 + kColumn - 5) << "not at the column's end";
    }
}

TEST_F(ListCtrlTest, BarsSitUnderTheSelectedAndHoveredRows) {
    auto l = List(20);
    l->ScrollTo(5);
    l->selected_row = 6;  // second shown row
    l->hover_row = 2;     // scrolled away
    canvas.Reset();
    l->Draw(&canvas);
    const uint16_t bar = RgbToPixel(0x000080), hover = RgbToPixel(0xD0D000);
    EXPECT_TRUE(HasPixel(canvas, 20, 30 + kRowH, 120, 30 + 2 * kRowH, bar));
    EXPECT_FALSE(HasPixel(canvas, 0, 0, 200, 220, hover));
    l->hover_row = 14;
    canvas.Reset();
    l->Draw(&canvas);
    EXPECT_TRUE(HasPixel(canvas, 20, 30 + 9 * kRowH, 120, 30 + 10 * kRowH, hover));
}

// The hover row stays where the pointer last was, also when that row is
// deleted or the list emptied; no bar is drawn over the rows that are gone.
TEST_F(ListCtrlTest, NoBarStandsOverARowThatIsGone) {
    const uint16_t hover = RgbToPixel(0xD0D000);
    const struct {
        const char* name;
        void (*change)(ListCtrl&);
    } kCases[] = {
        {"the hovered row deleted", [](ListCtrl& l) { l.DeleteRow(1); }},
        {"the list emptied", [](ListCtrl& l) { l.Clear(); }},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.name);
        auto l = List(2);
        l->OnMouseMove(0, MakeMouseLParam(50, 30 + kRowH + 2));
        ASSERT_EQ(l->hover_row, 1);
        c.change(*l);
        canvas.Reset();
        l->Draw(&canvas);
        EXPECT_FALSE(HasPixel(canvas, 0, 0, 200, 220, hover));
    }
}

TEST(IconListCtrlTest, RowsShowTheirAnimatedIcons) {
    MemoryPack pack("menu.dat", {{"menu/friend/icon.tca", button_test::SolidTca(2, 8, 8)}});
    MenuWindow win{0, 0, 300, 300};
    WCanvas canvas{200, 200};
    IconListCtrl l(&win, 10, 10, 100, 4 * kRowH);
    EXPECT_TRUE(l.AddIcon("menu/friend/icon.tca"));
    EXPECT_FALSE(l.AddIcon("menu/friend/missing.tca"));
    EXPECT_EQ(l.GetIconCount(), 1);
    l.SetLeftMargin(l.icon_w);
    l.AddRow("with");
    l.AddRow("without");
    l.SetRowIcon(0, 0);
    l.SetRowIcon(1, 3);  // no such icon
    EXPECT_EQ(l.GetRowIcon(0), 0);
    EXPECT_EQ(l.GetRowIcon(1), -1);
    EXPECT_EQ(l.GetRowIcon(9), -1);

    const uint16_t frame0 = RgbToPixel(button_test::kFrameColours[0]);
    const uint16_t frame1 = RgbToPixel(button_test::kFrameColours[1]);
    std::vector<uint16_t> seen;
    for (int i = 0; i < 3; ++i) {
        canvas.Reset();
        l.Draw(&canvas);
        seen.push_back(canvas.PixelAt(12, 12));
        EXPECT_EQ(canvas.RemainingAt(12, 10 + kRowH + 2), 255);  // the second row has none
    }
    EXPECT_EQ(seen, (std::vector<uint16_t>{frame0, frame1, frame0}));
    l.ClearRowIcon(0);
    EXPECT_EQ(l.GetRowIcon(0), -1);
}
