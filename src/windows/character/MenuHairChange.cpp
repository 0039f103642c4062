#include "windows/character/MenuHairChange.h"

#include "scene/WindowStack.h"

MenuHairChange::MenuHairChange(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuHairChange::~MenuHairChange() = default;

bool MenuHairChange::IsShown() { return shown_; }

void MenuHairChange::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuHairChange::Open(int) {
    shown_ = false;
    return 0;
}
