// MenuRepair: the repair window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuRepair : public GameWindow {
public:
    MenuRepair(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuRepair() override;

    void Setup(uint8_t* record);
    void SendRepair();
    void SetMoney(int money);

    uint8_t large = 0;
    int small_size = 0;
    int large_size = 0;
    int repair_cost = 0;
    int repair_arg = 0;
    int money_groups[4] = {};
};
