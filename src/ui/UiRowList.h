// UiRowList: a scrolling list that keeps an array of records (UiListItem) and a
// fixed set of row controls (UiListRow), binds the records from `first` on to
// the rows, and keeps a selection.
//
// A derived list supplies the rows (CreateRows), the record objects (NewItem)
// and the copy of a caller's data into a record (SetItemData), and may
// recompute totals in OnChanged.
//
// Records: `items` holds GetCapacity() record objects, every entry filled; the
// first `item_count` are in use, the rest are spares for later appends. The
// list owns its records and its rows.
//
// Result codes: 0 success; 1 Select outside the records; 2 DeleteItem or
// InsertItem outside the records; 3 a record object could not be made; 4 the
// record array could not be grown.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "ui/UiControl.h"
#include "ui/UiListItem.h"
#include "ui/UiListRow.h"

class UiRowList : public UiControl {
public:
    static constexpr int kGrowBy = 30;

    using UiControl::UiControl;
    // Clears the records, then deletes the rows.
    ~UiRowList() override;

    // Input goes to the rows (each tests its own visible and enabled bytes).
    // A row that takes a move becomes the hover row.
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    // The first row that takes the event ends the offering; OnChanged (0, 0)
    // runs either way. Returns the row's result or 0.
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int OnChar(WPARAM wParam, LPARAM lParam) override;
    int OnKeyDown(WPARAM wParam, LPARAM lParam) override;
    int Draw(WCanvas* canvas) override;
    // When visible: Render of every row. Returns 0.
    int Render(WCanvas* canvas, int mode, int alpha) override;

    // Creates the row controls into `rows`.
    virtual int CreateRows() = 0;
    virtual void SetFocus(bool on) { focus = on ? 1 : 0; }
    // Shows the records from `index` on (no range check), then RefreshRows.
    virtual int SetFirstItem(int index);
    // Selects record i and scrolls it into view when it is not shown.
    virtual int Select(int i);
    // Both return how far the list moved.
    virtual int ScrollUp(int n);
    virtual int ScrollDown(int n);
    // Setup of every row. Returns 0.
    virtual int SetupRows();
    // Adds a record at the end (the array grows by kGrowBy when full).
    virtual int AppendItem(const void* data);
    // Inserts a record at i (0..item_count - 1); later records move up.
    virtual int InsertItem(const void* data, int i);
    // Creates the record object at `items` [index] when that entry is empty.
    virtual int NewItem(int index) = 0;
    // Drops every record and the array; first, selected and the counts become 0.
    virtual int Clear();
    virtual int DeleteItem(int i);
    // Derived lists recompute totals here. Returns 1.
    virtual int OnChanged(int x, int y);
    // Unbinds every row and binds the records from `first` on.
    virtual void RefreshRows();
    // Grows the record array to c entries and fills the new ones through NewItem.
    virtual int Reserve(int c);
    // Copies a caller's record data into `items` [index].
    virtual int SetItemData(const void* data, int index) = 0;

    bool HasFocus() const { return focus != 0; }
    int GetFirstItem() const { return first; }
    int GetHoverRow() const { return hover_row; }
    void SetHoverRow(int r) { hover_row = r; }
    int GetRowCount() const { return int(rows.size()); }
    int GetItemCount() const { return item_count; }
    int GetCapacity() const { return int(items.size()); }
    int GetSelected() const { return selected; }
    // Null outside 0..item_count - 1.
    UiListItem* GetItem(int index) const;
    // Null outside 0..row count - 1.
    UiListRow* GetRow(int index) const;
    // The record bound to row `index`; null outside the rows or for an empty row.
    UiListItem* GetRowItem(int index) const;
    int CountEmptyRows() const;
    // Id of the selected record, or -1 when no record is selected.
    int32_t GetSelectedId() const;

    uint8_t focus = 0;
    int first = 0;       // index of the record shown in the first row
    int item_count = 0;  // records in use
    int selected = -1;   // -1 = none
    int hover_row = -1;  // the row that took the last mouse move
    std::vector<std::unique_ptr<UiListItem>> items;
    std::vector<std::unique_ptr<UiListRow>> rows;

protected:
    using InputSlot = int (UiControl::*)(WPARAM, LPARAM);
    int OfferToRows(InputSlot slot, WPARAM wParam, LPARAM lParam);
    void UnbindAllRows();
};
