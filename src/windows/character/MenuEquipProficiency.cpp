#include "windows/character/MenuEquipProficiency.h"

#include "scene/WindowStack.h"

MenuEquipProficiency::MenuEquipProficiency(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuEquipProficiency::~MenuEquipProficiency() = default;

bool MenuEquipProficiency::IsShown() { return shown_; }

void MenuEquipProficiency::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuEquipProficiency::Open(int) {
    shown_ = false;
    return 0;
}
