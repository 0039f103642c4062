#include "frontend/MenuNewLogin.h"

MenuNewLogin* g_menuNewLogin = nullptr;

MenuNewLogin::MenuNewLogin(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuNewLogin::~MenuNewLogin() = default;

bool MenuNewLogin::IsShown() { return shown_; }

void MenuNewLogin::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuNewLogin::Open(int) {
    shown_ = false;
    return 0;
}

void MenuNewLogin::SendCreateLine() {}
