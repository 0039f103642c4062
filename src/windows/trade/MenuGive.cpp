#include "windows/trade/MenuGive.h"

#include "scene/WindowStack.h"

MenuGive::MenuGive(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuGive::~MenuGive() = default;

bool MenuGive::IsShown() { return shown_; }

void MenuGive::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuGive::Open(int) {
    shown_ = false;
    return 0;
}

void MenuGive::OpenFor(Person*) {}
