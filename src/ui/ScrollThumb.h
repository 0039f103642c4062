// ScrollThumb: a vertical thumb over a track rectangle, driven and drawn by its
// window. Track and thumb are kept in screen coordinates (those of the mouse
// messages). The value follows the thumb's top: 0 at the track's top, `max`
// once the thumb touches the track's bottom. Hits include all four edges.
// Besides the pointer, the window's keys and the wheel (WheelScroll.h) move it
// by lines of its value.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/ControlHolders.h"
#include "ui/TcaAnimation.h"
#include "ui/WheelScroll.h"

class MenuWindow;
class WCanvas;

class ScrollThumb : public WheelScrollable {
public:
    // `imagePath` may be null: the thumb then has no size and draws nothing.
    ScrollThumb(MenuWindow* owner, int x, int y, int w, int h, const char* imagePath);
    ScrollThumb(const ScrollThumb&) = delete;
    ScrollThumb& operator=(const ScrollThumb&) = delete;

    // Negative maxima are ignored; a value above the new maximum is lowered.
    void SetMax(int m);
    void Draw(WCanvas* canvas);
    bool OnLButtonDown(WPARAM wParam, LPARAM lParam);
    bool OnMouseMove(WPARAM wParam, LPARAM lParam);
    bool OnLButtonUp(WPARAM wParam, LPARAM lParam);
    // Sets the value (clamped to 0..max), puts the thumb where it belongs and
    // reports it; nothing while there is nothing to scroll.
    void ScrollToValue(int v);
    // ScrollToValue (value + lines); 0 while there is nothing to scroll.
    int ScrollLines(int lines) override;
    int PageLines() const override { return page; }
    MenuWindow* WheelWindow() const override { return owner; }
    bool WheelArea(int& x, int& y, int& w, int& h) override;

    int x = 0, y = 0, w = 0, h = 0;
    int thumb_x = 0, thumb_y = 0, thumb_w = 0, thumb_h = 0;
    uint8_t dragging = 0;
    TcaAnimation picture;
    int value = 0;
    int max = 0;
    int page = 10;  // lines a page key moves (KeyScrollWindow)
    MenuWindow* owner = nullptr;
    ControlCallback on_change;  // (value, max)

private:
    bool InTrack(int px, int py) const;
    // The value from the thumb's offset in the track, reported.
    void ValueFromThumb();
    void SetValue(int v);
};
