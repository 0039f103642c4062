#include "windows/social/MenuAuto.h"

#include "scene/WindowStack.h"

MenuAuto::MenuAuto(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuAuto::~MenuAuto() = default;

bool MenuAuto::IsShown() { return shown_; }

void MenuAuto::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuAuto::Open(int) {
    shown_ = false;
    return 0;
}
