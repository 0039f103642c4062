#include "ui/UiListRow.h"

#include "ui/UiListItem.h"

UiListRow::~UiListRow() {
    if (item && item->row == this) item->row = nullptr;
    item = nullptr;
}

int UiListRow::Render(WCanvas* canvas, int mode, int a) {
    if (!item) return 0;
    return UiPanel::Render(canvas, mode, a);
}

int UiListRow::BindItem(UiListItem* record) {
    if (!record) return 3;
    // A record shows in one row at a time.
    if (item && item != record) UnbindItem();
    if (record->row && record->row != this) record->row->UnbindItem();
    item = record;
    record->row = this;
    Sync(false);
    return 0;
}

int UiListRow::UnbindItem() {
    if (item && item->row == this) item->row = nullptr;
    item = nullptr;
    return 0;
}
