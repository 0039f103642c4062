// MenuNewLogin: the character creation screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuNewLogin : public MenuWindow {
public:
    MenuNewLogin(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuNewLogin() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;
    // Sends the creation login ("version %d" first).
    void SendCreateLine();

    uint8_t request_sent = 0;  // 1 while a creation request is under way

private:
    bool shown_ = false;
};

extern MenuNewLogin* g_menuNewLogin;
