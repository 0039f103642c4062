// MenuChatWnd: the private chat window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuChatWnd : public GameWindow {
public:
    MenuChatWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChatWnd() override;
};
