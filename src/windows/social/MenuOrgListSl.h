// MenuOrgListSl: an organisation list window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOrgListSl : public GameWindow {
public:
    MenuOrgListSl(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListSl() override;

    void AddRow(uint8_t* record);
};
