// MenuOrgListZz: an organisation list window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOrgListZz : public GameWindow {
public:
    MenuOrgListZz(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListZz() override;

    void AddRow(uint8_t* record);
};
