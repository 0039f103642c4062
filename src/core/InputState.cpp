#include "core/InputState.h"

KeyModifiers* g_keyMods = nullptr;
int g_mouseDown = 0;
MenuWindow* g_dragWindow = nullptr;

uint8_t g_doubleClick = 0;
uint32_t g_lastPressTime = 0;
int g_lastPressX = 0;
int g_lastPressY = 0;
bool g_hadPress = false;
uint8_t g_leftHeld = 0, g_rightHeld = 0;
uint32_t g_leftHeldTime = 0, g_rightHeldTime = 0;

HoverButton* g_hoverButton = nullptr;
HoverButton* g_hoverTextButton = nullptr;

int KeyModifiers::KeyDown(int vkey) {
    switch (vkey) {
        case kAlt: alt = 1; break;
        case kCtrl: ctrl = 1; break;
        case kShift: shift = 1; break;
        default: break;
    }
    return 0;
}

int KeyModifiers::KeyUp(int vkey) {
    switch (vkey) {
        case kAlt: alt = 0; break;
        case kCtrl: ctrl = 0; break;
        case kShift: shift = 0; break;
        default: break;
    }
    return 0;
}

void NoteLeftPress(uint32_t now, int x, int y) {
    // Unsigned difference: right across the clock's wrap.
    bool quick = g_hadPress && uint32_t(now - g_lastPressTime) < kDoubleClickTime;
    g_doubleClick = (quick && x == g_lastPressX && y == g_lastPressY) ? 1 : 0;
    g_lastPressTime = now;
    g_lastPressX = x;
    g_lastPressY = y;
    g_hadPress = true;
}

namespace {
bool StrictlyInside(const HoverButton& b, int x, int y) {
    int left = 0, top = 0, width = 0, height = 0;
    b.GetHoverRect(left, top, width, height);
    return x > left && x < left + width && y > top && y < top + height;
}
}  // namespace

void EndHoverOutside(int x, int y, WPARAM wParam, LPARAM lParam) {
    if (g_hoverButton && !StrictlyInside(*g_hoverButton, x, y)) {
        HoverButton* b = g_hoverButton;
        g_hoverButton = nullptr;
        b->OnMouseLeave(wParam, lParam);
    }
    if (g_hoverTextButton && !StrictlyInside(*g_hoverTextButton, x, y)) {
        HoverButton* b = g_hoverTextButton;
        g_hoverTextButton = nullptr;
        b->OnMouseLeave(wParam, lParam);
    }
}

void ResetInputState() {
    if (g_keyMods) g_keyMods->Reset();
    g_mouseDown = 0;
    g_dragWindow = nullptr;
    g_doubleClick = 0;
    g_lastPressTime = 0;
    g_lastPressX = 0;
    g_lastPressY = 0;
    g_hadPress = false;
    g_hoverButton = nullptr;
    g_hoverTextButton = nullptr;
}
