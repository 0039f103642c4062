#include "windows/trade/MenuItemWnd.h"

#include "scene/WindowStack.h"

MenuItemWnd::MenuItemWnd(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuItemWnd::~MenuItemWnd() = default;

bool MenuItemWnd::IsShown() { return shown_; }

void MenuItemWnd::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuItemWnd::Open(int) {
    shown_ = false;
    return 0;
}

void MenuItemWnd::SetMoney(int money) {
    money_groups[0] = money % 100;
    money_groups[1] = money / 100 % 100;
    money_groups[2] = money / 10000 % 100;
    money_groups[3] = money / 1000000 % 100;
}
