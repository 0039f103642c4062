// MenuDianCard: the point-card market window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuDianCard : public GameWindow {
public:
    MenuDianCard(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDianCard() override;

    void OnConsignMessage(uint8_t* record);

    int point_balance = 0;
};
