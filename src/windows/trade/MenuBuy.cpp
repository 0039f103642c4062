#include "windows/trade/MenuBuy.h"

#include "scene/WindowStack.h"

MenuBuy::MenuBuy(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuBuy::~MenuBuy() = default;

bool MenuBuy::IsShown() { return shown_; }

void MenuBuy::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuBuy::Open(int) {
    shown_ = false;
    return 0;
}

void MenuBuy::OpenShop(RecordView record, int mode) { inbox.Take("OpenShop", record, mode); }
void MenuBuy::AddGoods(RecordView record) { inbox.Take("AddGoods", record); }
void MenuBuy::SyncMoney(int) {}
