#include "windows/social/MenuChatWnd.h"

#include "scene/WindowStack.h"

MenuChatWnd::MenuChatWnd(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuChatWnd::~MenuChatWnd() = default;

bool MenuChatWnd::IsShown() { return shown_; }

void MenuChatWnd::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuChatWnd::Open(int) {
    shown_ = false;
    return 0;
}
