// MenuLogin: the login screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"

class MenuLogin : public HideableWindow {
public:
    MenuLogin(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLogin() override;

    // -1 when the character was consumed.
    int OnChar(int ch, LPARAM lParam);

    uint8_t remember_name = 0;  // 1 = store the account name when the login is accepted
};

extern MenuLogin* g_menuLogin;

// Sends the account login line from the login screen's boxes.
void SendLoginLine();
