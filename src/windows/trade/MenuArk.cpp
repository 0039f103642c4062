#include "windows/trade/MenuArk.h"

#include "scene/WindowStack.h"

MenuArk::MenuArk(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuArk::~MenuArk() = default;

bool MenuArk::IsShown() { return shown_; }

void MenuArk::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuArk::Open(int) {
    shown_ = false;
    return 0;
}

bool MenuArk::HasItemDesc(int) { return false; }
const char* MenuArk::GetItemDesc(int) { return nullptr; }
void MenuArk::DeferItemMessage(RecordView record) { inbox.Take("DeferItemMessage", record); }
void MenuArk::OnArkMessage(RecordView record) { inbox.Take("OnArkMessage", record); }
