#include "frontend/MenuQuit.h"

MenuQuit::MenuQuit(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuQuit::~MenuQuit() = default;

bool MenuQuit::IsShown() { return shown_; }

void MenuQuit::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuQuit::Open(int) {
    shown_ = false;
    return 0;
}
