// MenuAuto: the auto-reply window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuAuto : public GameWindow {
public:
    MenuAuto(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAuto() override;

    uint8_t auto_reply_on = 0;
    int auto_reply_index = 0;  // 0..9
    char auto_reply_texts[10][256] = {};
};
