#include "frontend/MenuServer.h"

MenuServer* g_menuServer = nullptr;

MenuServer::MenuServer(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuServer::~MenuServer() = default;

void MenuServer::SendLauncherLogin() {}
void MenuServer::AddRecentServer(const char*, const char*, const char*, int) {}
void MenuServer::SaveRecentServers() {}
