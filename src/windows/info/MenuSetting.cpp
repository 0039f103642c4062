#include "windows/info/MenuSetting.h"

#include "scene/WindowStack.h"

MenuSetting::MenuSetting(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSetting::~MenuSetting() = default;

bool MenuSetting::IsShown() { return shown_; }

void MenuSetting::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuSetting::Open(int) {
    shown_ = false;
    return 0;
}
