// MenuShop: the item mall window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuShop : public GameWindow {
public:
    MenuShop(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuShop() override;

    void OnShopMessage(uint8_t* payload);
};
