// MenuGive: the give window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class Person;

class MenuGive : public GameWindow {
public:
    MenuGive(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGive() override;

    void OpenFor(Person* receiver);

    char slot_desc[8][1100] = {};  // slots 1..7
};
