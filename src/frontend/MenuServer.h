// MenuServer: the server list screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"

class MenuServer : public HideableWindow {
public:
    MenuServer(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuServer() override;

    // Launch modes 1 and 2: sends the launcher login; nothing in mode 0.
    void SendLauncherLogin();
    // Puts the server just used at the end of the 10-entry recent list.
    static void AddRecentServer(const char* group, const char* name, const char* address, int port);
    // Writes the recent list to the settings file.
    static void SaveRecentServers();
};

extern MenuServer* g_menuServer;
