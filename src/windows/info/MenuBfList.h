// MenuBfList: the battlefield results window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuBfList : public GameWindow {
public:
    MenuBfList(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBfList() override;

    void SetResult(uint8_t* payload);
    void AddRankRow(uint8_t* payload);
};
