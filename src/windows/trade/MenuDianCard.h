// MenuDianCard: the point-card market window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuDianCard : public MenuWindow {
public:
    MenuDianCard(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDianCard() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void OnConsignMessage(uint8_t* record);

    int point_balance = 0;

private:
    bool shown_ = false;
};
