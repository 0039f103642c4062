// MenuGroupMenu: the team menu window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuGroupMenu : public GameWindow {
public:
    MenuGroupMenu(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGroupMenu() override;

    void SetGroupMember(uint8_t* record);
    void RequestInfo();
};
