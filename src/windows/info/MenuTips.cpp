#include "windows/info/MenuTips.h"

#include "scene/WindowStack.h"

MenuTips::MenuTips(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuTips::~MenuTips() = default;

bool MenuTips::IsShown() { return shown_; }

void MenuTips::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuTips::Open(int) {
    shown_ = false;
    return 0;
}

void MenuTips::SetText(const char* t) { text = t ? t : ""; }
