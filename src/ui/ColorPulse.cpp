#include "ui/ColorPulse.h"

namespace {

// Moves one 8-bit channel by `delta`, held inside 0..255.
uint32_t MoveChannel(uint32_t value, int delta) {
    int v = int(value) + delta;
    if (v > 255) v = 255;
    if (v < 0) v = 0;
    return uint32_t(v);
}

}  // namespace

void ColorPulse::Start() {
    if (active) return;
    saved_color = GetColor();
    active = 1;
    rising = 1;
    counter = 0;
}

void ColorPulse::Stop() {
    if (!active) return;
    SetColor(saved_color);
    active = 0;
}

void ColorPulse::Step() {
    if (++counter >= period) {
        counter = 0;
        rising = rising ? 0 : 1;
    }
    const int delta = rising ? 4 : -4;
    const uint32_t c = GetColor();
    const uint32_t r = MoveChannel((c >> 16) & 0xFF, delta);
    const uint32_t g = MoveChannel((c >> 8) & 0xFF, delta);
    const uint32_t b = MoveChannel(c & 0xFF, delta);
    SetColor((r << 16) | (g << 8) | b);
}
