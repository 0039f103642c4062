// MenuGourdChannel: the gourd channel window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuGourdChannel : public GameWindow {
public:
    MenuGourdChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourdChannel() override;

    void UpdateEntry(uint8_t* record);
};
