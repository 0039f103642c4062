// Input state shared by the main window's handlers, the windows and the controls.
#pragma once
#include <cstdint>

class MenuWindow;

// Modifier keys as the key handlers last saw them (1 = held).
struct KeyModifiers {
    uint8_t alt = 0;
    uint8_t ctrl = 0;
    uint8_t shift = 0;
};

extern KeyModifiers* g_keyMods;
// 1 between a press and its release over a window being dragged.
extern int g_mouseDown;
// The window the mouse is dragging, or null.
extern MenuWindow* g_dragWindow;
