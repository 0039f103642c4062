#include "windows/trade/MenuItemWnd.h"

MenuItemWnd::MenuItemWnd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuItemWnd::~MenuItemWnd() = default;

void MenuItemWnd::SetMoney(int money) {
    money_groups[0] = money % 100;
    money_groups[1] = money / 100 % 100;
    money_groups[2] = money / 10000 % 100;
    money_groups[3] = money / 1000000 % 100;
}
