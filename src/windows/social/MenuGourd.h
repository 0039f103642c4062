// MenuGourd: the gourd window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuGourd : public GameWindow {
public:
    MenuGourd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourd() override;

    void SetInfo(uint8_t* record);
};
