// MenuTips: the tips window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuTips : public GameWindow {
public:
    MenuTips(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTips() override;

    void SetText(const char* text);
};
