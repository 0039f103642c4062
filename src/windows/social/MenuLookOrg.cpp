#include "windows/social/MenuLookOrg.h"

#include "scene/WindowStack.h"

MenuLookOrg::MenuLookOrg(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuLookOrg::~MenuLookOrg() = default;

bool MenuLookOrg::IsShown() { return shown_; }

void MenuLookOrg::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuLookOrg::Open(int) {
    shown_ = false;
    return 0;
}
