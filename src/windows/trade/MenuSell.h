// MenuSell: the player stall window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuSell : public MenuWindow {
public:
    MenuSell(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSell() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void OnStallMessage(uint8_t* record);

private:
    bool shown_ = false;
};
