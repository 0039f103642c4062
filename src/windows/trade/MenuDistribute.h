// MenuDistribute: the loot distribution window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuDistribute : public GameWindow {
public:
    MenuDistribute(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDistribute() override;

    int subject_id = 0;
    char desc[500] = {};
};
