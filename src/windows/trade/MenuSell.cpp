#include "windows/trade/MenuSell.h"

#include "scene/WindowStack.h"

MenuSell::MenuSell(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSell::~MenuSell() = default;

bool MenuSell::IsShown() { return shown_; }

void MenuSell::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuSell::Open(int) {
    shown_ = false;
    return 0;
}

void MenuSell::OnStallMessage(RecordView record) { inbox.Take("OnStallMessage", record); }
