// MenuCompete: the competition window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuCompete : public GameWindow {
public:
    MenuCompete(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuCompete() override;

    void UpdateEntry(uint8_t* record);
};
