// MenuLookOrg: the organisation inspection window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuLookOrg : public GameWindow {
public:
    MenuLookOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLookOrg() override;
};
