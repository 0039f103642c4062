#include "frontend/MenuServer.h"

MenuServer* g_menuServer = nullptr;

MenuServer::MenuServer(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuServer::~MenuServer() = default;

bool MenuServer::IsShown() { return shown_; }

void MenuServer::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuServer::Open(int) {
    shown_ = false;
    return 0;
}

void MenuServer::SendLauncherLogin() {}
void MenuServer::AddRecentServer(const char*, const char*, const char*, int) {}
void MenuServer::SaveRecentServers() {}
