// MenuToffHall: the ranking hall window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuToffHall : public GameWindow {
public:
    MenuToffHall(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuToffHall() override;

    void SetTables(uint8_t* record);
};
