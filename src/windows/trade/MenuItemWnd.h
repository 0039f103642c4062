// MenuItemWnd: the inventory window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuItemWnd : public GameWindow {
public:
    MenuItemWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuItemWnd() override;

    // Splits the money into four two-digit groups for display.
    void SetMoney(int money);

    int money_groups[4] = {};
    char extra_desc[3][300] = {};  // popup slots 97..99
};
