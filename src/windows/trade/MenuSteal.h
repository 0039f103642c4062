// MenuSteal: the steal window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSteal : public GameWindow {
public:
    MenuSteal(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSteal() override;

    void OnStealMessage(uint8_t* payload);

    uint8_t slot_item[32] = {};  // slots 1..31: non-zero = holds an item
    char slot_desc[32][1100] = {};
};
