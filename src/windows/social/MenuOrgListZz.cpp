#include "windows/social/MenuOrgListZz.h"

#include "scene/WindowStack.h"

MenuOrgListZz::MenuOrgListZz(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuOrgListZz::~MenuOrgListZz() = default;

bool MenuOrgListZz::IsShown() { return shown_; }

void MenuOrgListZz::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuOrgListZz::Open(int) {
    shown_ = false;
    return 0;
}

void MenuOrgListZz::AddRow(RecordView record) {
    inbox.Take("AddRow", record);
    if (rows.size() < kMaxRows && record.Data()) rows.emplace_back(record.Data(), record.Data() + record.Size());
}
