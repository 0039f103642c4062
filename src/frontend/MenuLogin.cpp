#include "frontend/MenuLogin.h"

MenuLogin* g_menuLogin = nullptr;

MenuLogin::MenuLogin(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuLogin::~MenuLogin() = default;

int MenuLogin::OnChar(int, LPARAM) { return 0; }

void SendLoginLine() {}
