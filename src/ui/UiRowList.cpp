#include "ui/UiRowList.h"

#include <algorithm>
#include <new>
#include <stdexcept>

UiRowList::~UiRowList() {
    UiRowList::Clear();
    rows.clear();
}

int UiRowList::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    for (size_t j = 0; j < rows.size(); ++j) {
        if (!rows[j]) continue;
        if (const int r = rows[j]->OnMouseMove(wParam, lParam)) {
            hover_row = int(j);
            return r;
        }
    }
    return 0;
}

int UiRowList::OfferToRows(InputSlot slot, WPARAM wParam, LPARAM lParam) {
    int result = 0;
    for (auto& row : rows) {
        if (!row) continue;
        result = (row.get()->*slot)(wParam, lParam);
        if (result) break;
    }
    OnChanged(0, 0);
    return result;
}

int UiRowList::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    return OfferToRows(&UiControl::OnLButtonUp, wParam, lParam);
}
int UiRowList::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    return OfferToRows(&UiControl::OnLButtonDown, wParam, lParam);
}
int UiRowList::OnChar(WPARAM wParam, LPARAM lParam) { return OfferToRows(&UiControl::OnChar, wParam, lParam); }
int UiRowList::OnKeyDown(WPARAM wParam, LPARAM lParam) { return OfferToRows(&UiControl::OnKeyDown, wParam, lParam); }

int UiRowList::Draw(WCanvas* canvas) { return Render(canvas, draw_mode, alpha); }

int UiRowList::Render(WCanvas* canvas, int mode, int a) {
    if (!visible) return 0;
    for (auto& row : rows)
        if (row) row->Render(canvas, mode, a);
    return 0;
}

int UiRowList::SetFirstItem(int index) {
    first = index;
    RefreshRows();
    return 0;
}

int UiRowList::Select(int i) {
    if (i < 0 || i >= item_count) return 1;
    selected = i;
    if (i < first || i >= first + GetRowCount()) {
        first = i;
        RefreshRows();
    }
    return 0;
}

int UiRowList::ScrollUp(int n) {
    const int old = first;
    int moved = n;
    first -= n;
    if (first < 0) {
        moved = old;
        first = 0;
    }
    if (selected >= first + GetRowCount()) selected = std::max(first + GetRowCount() - 1, 0);
    RefreshRows();
    return moved;
}

int UiRowList::ScrollDown(int n) {
    const int old = first;
    int moved = n;
    first += n;
    if (first >= item_count && item_count > 0) {
        first = item_count - 1;
        moved = (item_count - 1) - old;
    }
    if (selected < first) selected = first;
    RefreshRows();
    return moved;
}

int UiRowList::SetupRows() {
    for (auto& row : rows)
        if (row) row->Setup();
    return 0;
}

int UiRowList::AppendItem(const void* data) {
    if (item_count + 1 > GetCapacity()) {
        const int r = Reserve(GetCapacity() + kGrowBy);
        // Without a spare record there is nothing to fill.
        if (item_count + 1 > GetCapacity()) return r ? r : 3;
    }
    SetItemData(data, item_count);
    ++item_count;
    RefreshRows();
    return 0;
}

int UiRowList::InsertItem(const void* data, int i) {
    if (i < 0 || i >= item_count) return 2;
    if (item_count + 1 > GetCapacity()) {
        const int r = Reserve(GetCapacity() + kGrowBy);
        if (item_count + 1 > GetCapacity()) return r ? r : 3;
    }
    // The spare record after the ones in use moves to i; i.. move up by one.
    std::rotate(items.begin() + i, items.begin() + item_count, items.begin() + item_count + 1);
    SetItemData(data, i);
    ++item_count;
    RefreshRows();
    return 0;
}

void UiRowList::UnbindAllRows() {
    for (auto& row : rows)
        if (row) row->UnbindItem();
}

int UiRowList::Clear() {
    item_count = 0;
    first = 0;
    selected = 0;
    UnbindAllRows();
    items.clear();
    items.shrink_to_fit();
    return 0;
}

int UiRowList::DeleteItem(int i) {
    if (i < 0 || i >= item_count) return 2;
    UiListItem* record = items[size_t(i)].get();
    if (record && record->row) record->row->UnbindItem();
    items.erase(items.begin() + i);
    --item_count;
    RefreshRows();
    return 0;
}

int UiRowList::OnChanged(int, int) { return 1; }

void UiRowList::RefreshRows() {
    if (rows.empty()) return;
    UnbindAllRows();
    for (int j = 0; j < GetRowCount(); ++j) {
        const int64_t index = int64_t(first) + j;
        if (index >= item_count) break;
        // A first index below 0 leaves the rows before record 0 empty.
        if (index < 0 || !rows[size_t(j)]) continue;
        rows[size_t(j)]->BindItem(items[size_t(index)].get());
    }
}

int UiRowList::Reserve(int c) {
    const int old = GetCapacity();
    if (c <= old) return 0;
    try {
        items.resize(size_t(c));
    } catch (const std::bad_alloc&) {
        return 4;
    } catch (const std::length_error&) {
        return 4;
    }
    for (int k = old; k < c; ++k) {
        NewItem(k);
        if (!items[size_t(k)]) {
            // Keep only entries that hold a record.
            items.resize(size_t(k));
            return 3;
        }
    }
    return 0;
}

UiListItem* UiRowList::GetItem(int index) const {
    if (index < 0 || index >= item_count || index >= GetCapacity()) return nullptr;
    return items[size_t(index)].get();
}

UiListRow* UiRowList::GetRow(int index) const {
    if (index < 0 || index >= GetRowCount()) return nullptr;
    return rows[size_t(index)].get();
}

UiListItem* UiRowList::GetRowItem(int index) const {
    const UiListRow* row = GetRow(index);
    return row ? row->GetItem() : nullptr;
}

int UiRowList::CountEmptyRows() const {
    int n = 0;
    for (const auto& row : rows)
        if (!row || !row->GetItem()) ++n;
    return n;
}

int32_t UiRowList::GetSelectedId() const {
    const UiListItem* record = GetItem(selected);
    return record ? record->GetId() : -1;
}
