#include "windows/trade/MenuRepair.h"

#include "scene/WindowStack.h"

MenuRepair::MenuRepair(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuRepair::~MenuRepair() = default;

bool MenuRepair::IsShown() { return shown_; }

void MenuRepair::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuRepair::Open(int) {
    shown_ = false;
    return 0;
}

void MenuRepair::Setup(RecordView record) { inbox.Take("Setup", record); }
void MenuRepair::SendRepair() { ++repair_sent; }
void MenuRepair::SetMoney(int) {}
