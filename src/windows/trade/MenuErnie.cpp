#include "windows/trade/MenuErnie.h"

#include "scene/WindowStack.h"

MenuErnie::MenuErnie(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuErnie::~MenuErnie() = default;

bool MenuErnie::IsShown() { return shown_; }

void MenuErnie::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuErnie::Open(int) {
    shown_ = false;
    return 0;
}

bool MenuErnie::HasItemDesc(int) { return false; }
const char* MenuErnie::GetItemDesc(int) { return nullptr; }
void MenuErnie::DeferItemMessage(RecordView record) { inbox.Take("DeferItemMessage", record); }
