// MenuThrowSice: the dice game window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuThrowSice : public GameWindow {
public:
    MenuThrowSice(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuThrowSice() override;

    int subject_id = 0;
    char desc[500] = {};
};
