// MenuFind: the player search window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuFind : public GameWindow {
public:
    MenuFind(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFind() override;

    void ShowResult(int id, uint8_t* record);
};
