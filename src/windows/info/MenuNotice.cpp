#include "windows/info/MenuNotice.h"

#include "scene/WindowStack.h"

MenuNotice::MenuNotice(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuNotice::~MenuNotice() = default;

bool MenuNotice::IsShown() { return shown_; }

void MenuNotice::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuNotice::Open(int) {
    shown_ = false;
    return 0;
}

void MenuNotice::SetNotice(const char* h, int n, const char* t) {
    header = h ? h : "";
    number = n;
    text = t ? t : "";
}
