#include "app/WheelHandler.h"

#include <cstdint>

#include "frontend/FrontEndScreens.h"
#include "ui/MenuWindow.h"

WheelHandler g_wheel;

void SetWheelHandler(MenuWindow* window, std::function<void(int)> callback, int start, int current, int range, int step,
                     std::function<int()> place) {
    g_wheel.window = window;
    g_wheel.callback = window ? std::move(callback) : nullptr;
    g_wheel.place = window ? std::move(place) : nullptr;
    g_wheel.start = start;
    g_wheel.range = range;
    g_wheel.step = step;
    g_wheel.position = window ? current : 0;
}

bool RouteWheelToHandler(WPARAM wParam) {
    if (!g_wheel.window || !g_wheel.window->IsShown()) return false;
    // Before the world only the screen in front takes the wheel: a screen left
    // shown behind it is not where the player looks.
    if (MenuWindow* front = FrontScreen(); front && front != g_wheel.window) return false;
    const int16_t delta = int16_t(uint16_t((wParam >> 16) & 0xFFFF));
    const int64_t sign = delta > 0 ? -1 : (delta < 0 ? 1 : 0);
    int64_t pos = g_wheel.place ? g_wheel.place() : g_wheel.position;
    pos += sign * int64_t(g_wheel.step);
    const int64_t top = int64_t(g_wheel.start) + int64_t(g_wheel.range);
    if (pos >= top) pos = top;
    if (pos <= g_wheel.start) pos = g_wheel.start;
    // start + range may lie past the int range.
    if (pos > INT32_MAX) pos = INT32_MAX;
    g_wheel.position = int(pos);
    // A copy: the callback may change the registration.
    if (std::function<void(int)> callback = g_wheel.callback) callback(g_wheel.position);
    return true;
}

void ResetWheelHandler() { g_wheel = WheelHandler{}; }
