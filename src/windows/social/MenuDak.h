// MenuDak: the message board window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuDak : public GameWindow {
public:
    MenuDak(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDak() override;

    using GameWindow::Open;  // the reset stays callable beside the record's Open
    void Open(uint8_t* record);
};
