// MenuNewLogin: the character creation screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"

class MenuNewLogin : public HideableWindow {
public:
    MenuNewLogin(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuNewLogin() override;

    // Sends the creation login ("version %d" first).
    void SendCreateLine();

    uint8_t request_sent = 0;  // 1 while a creation request is under way
};

extern MenuNewLogin* g_menuNewLogin;
