// MenuItemWnd: the inventory window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuItemWnd : public MenuWindow {
public:
    MenuItemWnd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuItemWnd() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;
    // Splits the money into four two-digit groups for display.
    void SetMoney(int money);

    int money_groups[4] = {};
    char extra_desc[3][300] = {};  // popup slots 97..99

private:
    bool shown_ = false;
};
