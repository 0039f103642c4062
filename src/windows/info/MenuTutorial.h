// MenuTutorial: the tutorial window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuTutorial : public GameWindow {
public:
    MenuTutorial(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTutorial() override;
};
