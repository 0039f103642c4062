// MenuArk: the box-opening window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuArk : public GameWindow {
public:
    MenuArk(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuArk() override;

    bool HasItemDesc(int cell);
    const char* GetItemDesc(int cell);
    void DeferItemMessage(uint8_t* record);
    void OnArkMessage(uint8_t* payload);

    uint8_t hold = 0;  // item records wait for the spin
    uint8_t spin_finished = 0;
};
