#include "frontend/MenuNewLogin.h"

MenuNewLogin* g_menuNewLogin = nullptr;

MenuNewLogin::MenuNewLogin(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuNewLogin::~MenuNewLogin() = default;

void MenuNewLogin::SendCreateLine() {}
