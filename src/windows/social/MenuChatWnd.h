// MenuChatWnd: the private chat window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuChatWnd : public MenuWindow {
public:
    MenuChatWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChatWnd() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};
