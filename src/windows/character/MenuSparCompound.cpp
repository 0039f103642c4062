#include "windows/character/MenuSparCompound.h"

#include "scene/WindowStack.h"

MenuSparCompound::MenuSparCompound(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSparCompound::~MenuSparCompound() = default;

bool MenuSparCompound::IsShown() { return shown_; }

void MenuSparCompound::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuSparCompound::Open(int) {
    shown_ = false;
    return 0;
}
