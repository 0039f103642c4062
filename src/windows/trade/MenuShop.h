// MenuShop: the item mall window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuShop : public MenuWindow {
public:
    MenuShop(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuShop() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void OnShopMessage(uint8_t* payload);

private:
    bool shown_ = false;
};
