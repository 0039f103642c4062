#include "windows/trade/MenuThrowSice.h"

#include "scene/WindowStack.h"

MenuThrowSice::MenuThrowSice(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuThrowSice::~MenuThrowSice() = default;

bool MenuThrowSice::IsShown() { return shown_; }

void MenuThrowSice::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuThrowSice::Open(int) {
    shown_ = false;
    return 0;
}
