#include "frontend/MenuLogin.h"

MenuLogin* g_menuLogin = nullptr;

MenuLogin::MenuLogin(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuLogin::~MenuLogin() = default;

bool MenuLogin::IsShown() { return shown_; }

void MenuLogin::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuLogin::Open(int) {
    shown_ = false;
    return 0;
}

int MenuLogin::OnChar(int, LPARAM) { return 0; }

void SendLoginLine() {}
