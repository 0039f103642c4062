// The row list with its rows and records: binding the shown records to the rows,
// selection and scrolling, adding and deleting records, the id counter, and the
// offering of input to the rows.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"
#include "ui/UiListItem.h"
#include "ui/UiListRow.h"
#include "ui/UiRowList.h"

namespace {

class ValueItem : public UiListItem {
public:
    int value = 0;
};

// A leaf control inside a row; counts its renders and takes a press at will.
class Leaf : public UiControl {
public:
    using UiControl::UiControl;
    int Render(WCanvas*, int, int) override { return ++renders, 0; }
    int OnLButtonDown(WPARAM, LPARAM) override { return take; }
    int renders = 0;
    int take = 0;
};

class ValueRow : public UiListRow {
public:
    ValueRow(MenuWindow* w, int y, UiElement* list)
        : UiListRow(w, 0, y, 100, 20, 0, list), leaf(w, 0, 0, 100, 20, 0, this) {
        children = {&leaf};
    }
    int Sync(bool readBack) override {
        if (!readBack && item) shown = static_cast<ValueItem*>(item)->value;
        ++syncs;
        return 0;
    }
    void Setup() override { ++setups; }
    Leaf leaf;
    int shown = -1;
    int syncs = 0;
    int setups = 0;
};

class ValueList : public UiRowList {
public:
    ValueList(MenuWindow* w, int rowCount) : UiRowList(w, 10, 10, 100, 20 * rowCount) {
        this->rowCount = rowCount;
        CreateRows();
    }
    int CreateRows() override {
        for (int j = 0; j < rowCount; ++j) rows.push_back(std::make_unique<ValueRow>(GetOwner(), 20 * j, this));
        return 0;
    }
    int NewItem(int index) override {
        if (index < 0 || index >= GetCapacity()) return 2;
        if (refuse_from >= 0 && index >= refuse_from) return 3;
        if (!items[size_t(index)]) {
            auto item = std::make_unique<ValueItem>();
            item->Init();
            items[size_t(index)] = std::move(item);
        }
        return 0;
    }
    int SetItemData(const void* data, int index) override {
        auto* item = static_cast<ValueItem*>(items[size_t(index)].get());
        item->value = *static_cast<const int*>(data);
        return 0;
    }
    int OnChanged(int, int) override { return ++changes; }

    ValueRow* Row(int j) { return static_cast<ValueRow*>(GetRow(j)); }
    int Value(int i) { return static_cast<ValueItem*>(GetItem(i))->value; }
    // The record value shown in each row, -1 for an empty row.
    std::vector<int> Shown() {
        std::vector<int> out;
        for (int j = 0; j < GetRowCount(); ++j) {
            const UiListItem* item = GetRowItem(j);
            out.push_back(item ? static_cast<const ValueItem*>(item)->value : -1);
        }
        return out;
    }
    void Fill(int n) {
        for (int k = 0; k < n; ++k) {
            const int v = 100 + k;
            ASSERT_EQ(AppendItem(&v), 0);
        }
    }

    int rowCount = 0;
    int changes = 0;
    int refuse_from = -1;
};

class UiRowListTest : public ::testing::Test {
protected:
    MenuWindow win{0, 0, 400, 400};
};

}  // namespace

TEST_F(UiRowListTest, RecordsGetConsecutiveIdsAndReinitConsumesANumber) {
    ValueItem a, b;
    EXPECT_EQ(a.GetId(), -1);
    EXPECT_EQ(a.GetRow(), nullptr);
    const int32_t start = g_listItemCounter;
    EXPECT_EQ(a.Init(), 0);
    EXPECT_EQ(b.Init(), 0);
    EXPECT_EQ(a.GetId(), start);
    EXPECT_EQ(b.GetId(), start + 1);
    EXPECT_EQ(a.Init(), 1);  // keeps its id, the number is used up
    EXPECT_EQ(a.GetId(), start);
    EXPECT_EQ(g_listItemCounter, start + 3);
    EXPECT_EQ(b.SetId(77), 1);
    EXPECT_EQ(b.GetId(), start + 1);
}

TEST_F(UiRowListTest, SixRowsFourRecordsLeaveTheLastRowsEmptyAndUndrawn) {
    ValueList list(&win, 6);
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_EQ(list.CountEmptyRows(), 6);
    list.Fill(4);
    EXPECT_EQ(list.GetItemCount(), 4);
    EXPECT_EQ(list.GetCapacity(), UiRowList::kGrowBy);
    EXPECT_EQ(list.Shown(), (std::vector<int>{100, 101, 102, 103, -1, -1}));
    EXPECT_EQ(list.CountEmptyRows(), 2);
    EXPECT_EQ(list.Row(2)->shown, 102);  // Sync (0) showed the record
    EXPECT_EQ(list.GetItem(2)->GetRow(), list.GetRow(2));
    EXPECT_EQ(list.GetItem(4), nullptr);  // a spare is not a record in use
    EXPECT_EQ(list.GetItem(-1), nullptr);
    EXPECT_EQ(list.GetRow(6), nullptr);
    EXPECT_EQ(list.GetRowItem(-1), nullptr);

    EXPECT_EQ(list.Draw(nullptr), 0);
    for (int j = 0; j < 6; ++j) EXPECT_EQ(list.Row(j)->leaf.renders, j < 4 ? 1 : 0) << j;
    list.SetVisible(false);
    list.Draw(nullptr);
    EXPECT_EQ(list.Row(0)->leaf.renders, 1);

    EXPECT_EQ(list.SetupRows(), 0);
    EXPECT_EQ(list.Row(5)->setups, 1);
}

TEST_F(UiRowListTest, SelectBringsARecordIntoView) {
    ValueList list(&win, 3);
    list.Fill(8);
    EXPECT_EQ(list.Select(-1), 1);
    EXPECT_EQ(list.Select(8), 1);
    EXPECT_EQ(list.GetSelected(), -1);
    EXPECT_EQ(list.GetSelectedId(), -1);
    EXPECT_EQ(list.Select(2), 0);  // shown already: no scroll
    EXPECT_EQ(list.GetFirstItem(), 0);
    EXPECT_EQ(list.GetSelectedId(), list.GetItem(2)->GetId());
    EXPECT_EQ(list.Select(5), 0);  // below the last shown row
    EXPECT_EQ(list.GetFirstItem(), 5);
    EXPECT_EQ(list.Shown(), (std::vector<int>{105, 106, 107}));
    EXPECT_EQ(list.Select(1), 0);  // above the first shown row
    EXPECT_EQ(list.GetFirstItem(), 1);
}

TEST_F(UiRowListTest, ScrollingMovesAndClampsAsSpecified) {
    const struct {
        bool up;
        int items, first, selected, n;
        int moved, newFirst, newSelected;
    } cases[] = {
        {true, 10, 2, -1, 5, 2, 0, -1},  // past the top: moved by the old first
        {true, 10, 6, 9, 1, 1, 5, 7},    // selection below the view follows up
        {true, 10, 1, 2, 1, 1, 0, 2},    // selection still in view
        {false, 4, 0, -1, 10, 3, 3, 3},  // the last record may become the first shown
        {false, 10, 0, 5, 2, 2, 2, 5},   // selection in view stays
        {false, 10, 0, 0, 2, 2, 2, 2},   // selection above the view follows down
        {false, 0, 0, -1, 3, 3, 3, 3},   // an empty list is not clamped
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.up ? "up " : "down ") << c.n << " first " << c.first);
        ValueList list(&win, 3);
        list.Fill(c.items);
        list.SetFirstItem(c.first);
        list.selected = c.selected;
        EXPECT_EQ(c.up ? list.ScrollUp(c.n) : list.ScrollDown(c.n), c.moved);
        EXPECT_EQ(list.GetFirstItem(), c.newFirst);
        EXPECT_EQ(list.GetSelected(), c.newSelected);
        for (int j = 0; j < 3; ++j) {
            const int index = c.newFirst + j;
            EXPECT_EQ(list.Shown()[size_t(j)], index < c.items ? 100 + index : -1) << j;
        }
    }
}

TEST_F(UiRowListTest, AFirstIndexBelowZeroLeavesTheLeadingRowsEmpty) {
    ValueList list(&win, 4);
    list.Fill(3);
    list.SetFirstItem(-2);
    EXPECT_EQ(list.Shown(), (std::vector<int>{-1, -1, 100, 101}));
    list.SetFirstItem(7);
    EXPECT_EQ(list.CountEmptyRows(), 4);
}

TEST_F(UiRowListTest, ClearEmptiesEverythingAndLeavesSelectionAtZero) {
    ValueList list(&win, 3);
    list.Fill(5);
    list.Select(4);
    list.Clear();
    EXPECT_EQ(list.GetItemCount(), 0);
    EXPECT_EQ(list.GetCapacity(), 0);
    EXPECT_EQ(list.GetFirstItem(), 0);
    EXPECT_EQ(list.GetSelected(), 0);
    EXPECT_EQ(list.GetSelectedId(), -1);
    EXPECT_EQ(list.CountEmptyRows(), 3);
    list.Fill(2);  // usable again
    EXPECT_EQ(list.Shown(), (std::vector<int>{100, 101, -1}));
}

TEST_F(UiRowListTest, DeleteItemUnbindsItsRowAndShiftsTheRest) {
    ValueList list(&win, 3);
    list.Fill(4);
    EXPECT_EQ(list.DeleteItem(-1), 2);
    EXPECT_EQ(list.DeleteItem(4), 2);
    list.Select(3);
    list.SetFirstItem(0);
    ValueItem* second = static_cast<ValueItem*>(list.GetItem(1));
    EXPECT_EQ(list.DeleteItem(0), 0);
    EXPECT_EQ(list.GetItemCount(), 3);
    EXPECT_EQ(list.GetCapacity(), UiRowList::kGrowBy - 1);
    EXPECT_EQ(list.GetItem(0), second);
    EXPECT_EQ(second->GetRow(), list.GetRow(0));
    EXPECT_EQ(list.Shown(), (std::vector<int>{101, 102, 103}));
    EXPECT_EQ(list.GetSelected(), 3);  // not adjusted
    EXPECT_EQ(list.GetSelectedId(), -1);
    // The last shown record goes: its row empties.
    EXPECT_EQ(list.DeleteItem(2), 0);
    EXPECT_EQ(list.Shown(), (std::vector<int>{101, 102, -1}));
}

TEST_F(UiRowListTest, AppendGrowsInStepsAndInsertMovesRecordsUp) {
    ValueList list(&win, 4);
    list.Fill(UiRowList::kGrowBy);
    EXPECT_EQ(list.GetCapacity(), UiRowList::kGrowBy);
    const int v = 999;
    EXPECT_EQ(list.AppendItem(&v), 0);
    EXPECT_EQ(list.GetCapacity(), 2 * UiRowList::kGrowBy);
    EXPECT_EQ(list.Value(UiRowList::kGrowBy), 999);

    EXPECT_EQ(list.InsertItem(&v, -1), 2);
    EXPECT_EQ(list.InsertItem(&v, list.GetItemCount()), 2);
    const int w = 555;
    UiListItem* oldFirst = list.GetItem(1);
    EXPECT_EQ(list.InsertItem(&w, 1), 0);
    EXPECT_EQ(list.GetItemCount(), UiRowList::kGrowBy + 2);
    EXPECT_EQ(list.Shown(), (std::vector<int>{100, 555, 101, 102}));
    EXPECT_EQ(list.GetItem(2), oldFirst);
    EXPECT_EQ(list.Value(UiRowList::kGrowBy + 1), 999);
    EXPECT_EQ(list.Reserve(3), 0);  // smaller: nothing to do
    EXPECT_EQ(list.GetCapacity(), 2 * UiRowList::kGrowBy);
    // A spare made by an earlier growth is kept when the array grows again.
    EXPECT_EQ(list.Reserve(100), 0);
    for (int k = 0; k < list.GetCapacity(); ++k) ASSERT_NE(list.items[size_t(k)], nullptr) << k;
}

TEST_F(UiRowListTest, AFailedRecordCreationIsReportedAndNothingIsFilled) {
    ValueList list(&win, 2);
    list.refuse_from = 5;
    const int v = 1;
    EXPECT_EQ(list.Reserve(10), 3);
    EXPECT_EQ(list.GetCapacity(), 5);  // only entries that hold a record remain
    list.Fill(5);
    EXPECT_EQ(list.AppendItem(&v), 3);
    EXPECT_EQ(list.GetItemCount(), 5);
    EXPECT_EQ(list.InsertItem(&v, 0), 3);
    EXPECT_EQ(list.Value(0), 100);
}

TEST_F(UiRowListTest, InputGoesToTheRowsAndAlwaysReportsAChange) {
    ValueList list(&win, 3);
    list.Fill(3);
    const LPARAM pt = MakeMouseLParam(20, 55);  // on row 2
    EXPECT_EQ(list.OnMouseMove(0, pt), 1);
    EXPECT_EQ(list.GetHoverRow(), 2);
    EXPECT_EQ(list.OnMouseMove(0, MakeMouseLParam(300, 300)), 0);
    EXPECT_EQ(list.GetHoverRow(), 2);  // unchanged by a miss
    list.SetHoverRow(-1);
    EXPECT_EQ(list.GetHoverRow(), -1);

    list.Row(1)->leaf.take = 5;
    EXPECT_EQ(list.OnLButtonDown(0, MakeMouseLParam(300, 300)), 5);
    EXPECT_EQ(list.changes, 1);
    EXPECT_EQ(list.OnChar('a', 0), 0);  // rows have no focus
    EXPECT_EQ(list.changes, 2);
    list.Row(0)->SetEnabled(false);
    list.Row(1)->SetEnabled(false);
    list.Row(2)->SetEnabled(false);
    EXPECT_EQ(list.OnLButtonUp(0, pt), 0);
    EXPECT_EQ(list.changes, 3);
    list.SetFocus(true);
    EXPECT_TRUE(list.HasFocus());
}

TEST_F(UiRowListTest, RowBindingKeepsBothLinks) {
    ValueRow row(&win, 0, nullptr);
    ValueItem a, b;
    EXPECT_EQ(row.BindItem(nullptr), 3);
    EXPECT_EQ(row.syncs, 0);
    EXPECT_EQ(row.BindItem(&a), 0);
    EXPECT_EQ(row.GetItem(), &a);
    EXPECT_EQ(a.GetRow(), &row);
    EXPECT_EQ(row.syncs, 1);
    EXPECT_EQ(row.BindItem(&b), 0);  // the old record is let go
    EXPECT_EQ(a.GetRow(), nullptr);
    EXPECT_EQ(row.UnbindItem(), 0);
    EXPECT_EQ(b.GetRow(), nullptr);
    EXPECT_EQ(row.GetItem(), nullptr);
    EXPECT_EQ(row.Render(nullptr, 0, 255), 0);
    EXPECT_EQ(row.leaf.renders, 0);
    row.SetFlag(1);
    EXPECT_EQ(row.GetFlag(), 1);
    {
        ValueItem gone;
        row.BindItem(&gone);
    }
    EXPECT_EQ(row.GetItem(), nullptr);  // a deleted record leaves its row empty
}
