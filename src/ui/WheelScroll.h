// WheelScroll: the controls that scroll a window's content (scroll bars and
// thumbs) keep themselves on one list, so that a wheel notch over a window
// reaches the control that scrolls what lies under the pointer.
#pragma once
#include <vector>

class MenuWindow;

class WheelScrollable {
public:
    WheelScrollable();
    virtual ~WheelScrollable();
    WheelScrollable(const WheelScrollable&) = delete;
    WheelScrollable& operator=(const WheelScrollable&) = delete;

    // The window whose content the control scrolls (null: none).
    virtual MenuWindow* WheelWindow() const = 0;
    // The control's rectangle on the screen; false while it has nothing to
    // scroll (hidden, disabled, or its content fits the view).
    virtual bool WheelArea(int& x, int& y, int& w, int& h) = 0;
    // The control's rectangle while it is shown, also when it has nothing to
    // scroll: the view beside it still takes the wheel over it.
    virtual bool WheelPlace(int& x, int& y, int& w, int& h) { return WheelArea(x, y, w, h); }
    // Moves the view by `lines` (positive: towards the end), as the player's
    // own scrolling does (the window hears of it). 1 when it could scroll.
    virtual int ScrollLines(int lines) = 0;
    // The lines a page key (and a press on the track) moves the view.
    virtual int PageLines() const = 0;
};

// Lines one wheel notch moves.
constexpr int kWheelLines = 3;

// One wheel notch over `window` at the screen point (px, py): a positive delta
// scrolls back (up), a negative one on. The control chosen is the one beside
// the content under the pointer: of the controls whose height spans the
// pointer, the nearest to its right, else the nearest; it takes the notch also
// when its own view has nothing to scroll. false when the window has nothing
// to scroll.
bool WheelScrollWindow(MenuWindow* window, int px, int py, int delta);

// The lines a scrolling key moves a view whose page is `page` lines: Up and
// Down a line, PageUp and PageDown a page, Home and End to the first and the
// last page; 0 for any other key.
int ScrollKeyLines(int vkey, int page);

// A scrolling key (above) for `window`, the pointer at (px, py): the control
// the wheel would take there moves. false for other keys, for the caret keys
// of a focused text field (Up, Down, Home, End: they stay with the field) and
// when the window has nothing to scroll.
bool KeyScrollWindow(MenuWindow* window, int px, int py, int vkey);

// The controls of `window` that have something to scroll now, in the order
// they were made.
std::vector<WheelScrollable*> WheelScrollablesOf(MenuWindow* window);
