// Input state shared by the main window's handlers, the windows and the controls:
// the modifier keys, the drag state, the double-click detection and the buttons
// that show a hover state.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"

class MenuWindow;

// Modifier keys as the key handlers last saw them (1 = held). Windows read the
// bytes directly for Shift-, Ctrl- and Alt-clicks.
struct KeyModifiers {
    static constexpr int kShift = 16;
    static constexpr int kCtrl = 17;
    static constexpr int kAlt = 18;

    uint8_t alt = 0;
    uint8_t ctrl = 0;
    uint8_t shift = 0;

    void Reset() { alt = ctrl = shift = 0; }
    // Set or clear the byte of the Alt, Ctrl or Shift key; other keys change
    // nothing. Both return 0.
    int KeyDown(int vkey);
    int KeyUp(int vkey);
};

extern KeyModifiers* g_keyMods;
// 1 between a press and its release over a window being dragged.
extern int g_mouseDown;
// The window the mouse is dragging, or null.
extern MenuWindow* g_dragWindow;

// Double click: 1 when the last left press came less than kDoubleClickTime ms
// after the one before it, at exactly the same point.
constexpr uint32_t kDoubleClickTime = 300;
extern uint8_t g_doubleClick;
extern uint32_t g_lastPressTime;
extern int g_lastPressX;
extern int g_lastPressY;
extern bool g_hadPress;  // false until the first left press of the run

// The buttons held for walking (set by a walking press, cleared by the
// release) and the time of that press.
extern uint8_t g_leftHeld, g_rightHeld;
extern uint32_t g_leftHeldTime, g_rightHeldTime;

// Notes a left press at (x, y) taken at `now` and sets g_doubleClick.
void NoteLeftPress(uint32_t now, int x, int y);

// A button that shows a hover state while the pointer is over it. The mouse-move
// routing ends the hover once the pointer has left the button's rectangle.
class HoverButton {
public:
    virtual ~HoverButton() = default;
    // The button's rectangle in game-area coordinates.
    virtual void GetHoverRect(int& left, int& top, int& width, int& height) const = 0;
    virtual void OnMouseLeave(WPARAM wParam, LPARAM lParam) = 0;
};

// The picture button and the text button under the pointer, or null.
extern HoverButton* g_hoverButton;
extern HoverButton* g_hoverTextButton;

// Ends the hover of the registered buttons whose rectangle does not strictly
// contain (x, y), and clears their registration.
void EndHoverOutside(int x, int y, WPARAM wParam, LPARAM lParam);

// Puts the double-click, drag and hover state back to the start of a run and
// releases the modifier keys (tests, a new session).
void ResetInputState();
