#include "ui/UiListItem.h"

#include "ui/UiListRow.h"

int32_t g_listItemCounter = 0;

UiListItem::~UiListItem() {
    if (row && row->item == this) row->item = nullptr;
    row = nullptr;
}

int UiListItem::Init() {
    const int r = SetId(g_listItemCounter);
    ++g_listItemCounter;
    return r;
}

int UiListItem::SetId(int32_t v) {
    if (id >= 0) return 1;
    id = v;
    return 0;
}
