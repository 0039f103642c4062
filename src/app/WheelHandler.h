// The registered mouse-wheel receiver: a window that takes wheel steps as a
// position between a start and start + range (a thumb's place on its track).
#pragma once
#include <functional>

#include "engine/WTypes.h"

class MenuWindow;

struct WheelHandler {
    MenuWindow* window = nullptr;  // null: nothing registered
    std::function<void(int)> callback;
    // Where the receiver's thumb stands now (null: where the last step left it).
    std::function<int()> place;
    int start = 0;
    int range = 0;
    int step = 0;
    // The position a step moves from: the thumb's place at the registration,
    // then where each step left it.
    int position = 0;
};

extern WheelHandler g_wheel;

// Registers the wheel receiver (a null window clears the registration). Steps
// start from `current`, or from what `place` reports when it is given (a thumb
// also moved by dragging or by arrows).
void SetWheelHandler(MenuWindow* window, std::function<void(int)> callback, int start, int current, int range, int step,
                     std::function<int()> place = nullptr);
// One wheel message: when a receiver is registered and shown (and, before the
// world, is the screen in front: FrontScreen), moves the position
// one step in the direction of the wheel, as every scrolling view turns it (a
// positive delta, the signed high word of wParam, towards the start; a negative
// one towards the end), kept within [start, start + range], and calls the
// callback with it. false when no shown receiver took the message.
bool RouteWheelToHandler(WPARAM wParam);
// Forgets the registration and the position (tests).
void ResetWheelHandler();
