// MenuBook: the level book window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuBook : public GameWindow {
public:
    MenuBook(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBook() override;

    void ApplyRecord(uint8_t* payload);
};
