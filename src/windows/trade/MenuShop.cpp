#include "windows/trade/MenuShop.h"

#include "scene/WindowStack.h"

MenuShop::MenuShop(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuShop::~MenuShop() = default;

bool MenuShop::IsShown() { return shown_; }

void MenuShop::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuShop::Open(int) {
    shown_ = false;
    return 0;
}

void MenuShop::OnShopMessage(RecordView record) { inbox.Take("OnShopMessage", record); }
