#include "windows/social/MenuOthers.h"

#include "scene/WindowStack.h"

MenuOthers::MenuOthers(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuOthers::~MenuOthers() = default;

bool MenuOthers::IsShown() { return shown_; }

void MenuOthers::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuOthers::Open(int) {
    shown_ = false;
    return 0;
}
