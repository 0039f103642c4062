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

    // Opens the window for a receiver; the person may be a temporary stand-in,
    // so what is needed of it is copied.
    void OpenFor(Person* receiver);

    int32_t receiver_id = 0;
    int32_t receiver_real_id = 0;
    uint8_t receiver_kind = 0;
    char receiver_name[13] = {};

    char slot_desc[8][1100] = {};  // slots 1..7
};
