#include "frontend/MenuStaff.h"

MenuStaff* g_menuStaff = nullptr;

MenuStaff::MenuStaff(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuStaff::~MenuStaff() = default;

bool MenuStaff::IsShown() { return shown_; }

void MenuStaff::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuStaff::Open(int) {
    shown_ = false;
    return 0;
}
