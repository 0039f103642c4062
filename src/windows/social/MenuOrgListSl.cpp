#include "windows/social/MenuOrgListSl.h"

#include "scene/WindowStack.h"

MenuOrgListSl::MenuOrgListSl(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuOrgListSl::~MenuOrgListSl() = default;

bool MenuOrgListSl::IsShown() { return shown_; }

void MenuOrgListSl::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuOrgListSl::Open(int) {
    shown_ = false;
    return 0;
}

void MenuOrgListSl::AddRow(RecordView record) {
    inbox.Take("AddRow", record);
    if (rows.size() < kMaxRows && record.Data()) rows.emplace_back(record.Data(), record.Data() + record.Size());
}
