#include "windows/trade/MenuDistribute.h"

#include "scene/WindowStack.h"

MenuDistribute::MenuDistribute(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuDistribute::~MenuDistribute() = default;

bool MenuDistribute::IsShown() { return shown_; }

void MenuDistribute::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuDistribute::Open(int) {
    shown_ = false;
    return 0;
}
