// MenuOthers: the chat tool bar window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOthers : public GameWindow {
public:
    MenuOthers(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOthers() override;
};
