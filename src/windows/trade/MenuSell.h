// MenuSell: the player stall window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSell : public GameWindow {
public:
    MenuSell(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSell() override;

    void OnStallMessage(uint8_t* record);
};
