// The registered mouse-wheel receiver: a window that takes wheel steps as a
// position between a start and start + range.
#pragma once
#include <functional>

#include "engine/WTypes.h"

class MenuWindow;

struct WheelHandler {
    MenuWindow* window = nullptr;  // null: nothing registered
    std::function<void(int)> callback;
    int start = 0;
    int unused = 0;  // kept with the registration; the wheel handling does not read it
    int range = 0;
    int step = 0;
    // The position lives on for the run from the first wheel message on; a later
    // registration does not reset it.
    bool started = false;
    int position = 0;
};

extern WheelHandler g_wheel;

// Registers the wheel receiver (a null window clears the registration).
void SetWheelHandler(MenuWindow* window, std::function<void(int)> callback, int start, int unused, int range, int step);
// One wheel message: when a receiver is registered and shown, moves the position
// one step in the direction of the wheel delta (the signed high word of wParam),
// kept within [start, start + range], and calls the callback with it. false when
// no shown receiver took the message.
bool RouteWheelToHandler(WPARAM wParam);
// Forgets the registration and the position (tests).
void ResetWheelHandler();
