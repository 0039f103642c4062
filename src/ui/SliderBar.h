// SliderBar: a slider whose value runs from 0 to `max`, driven, hit-tested and
// drawn by its window. Its rectangle lies at the owner window's position plus
// `geom` x, y; hits use half-open rectangles (left <= x < left + w).
//
// The thumb sits at `thumb_x`, `thumb_y` inside the bar: along the bar at the
// value's share of the length, its centre on that point; across the bar centred.
// The slider owns its thumb and background pictures.
#pragma once
#include <cstdint>
#include <memory>

#include "engine/WTypes.h"
#include "ui/ControlGeom.h"
#include "ui/ControlHolders.h"

class MenuWindow;
class TcaAnimation;
class WCanvas;

class SliderBar {
public:
    SliderBar(MenuWindow* owner, int x, int y, int w, int h, bool horizontal);
    ~SliderBar();
    SliderBar(const SliderBar&) = delete;
    SliderBar& operator=(const SliderBar&) = delete;

    // Loads the thumb picture; with frames it is centred across the bar and the
    // result is true, otherwise false (presses on the bar still work).
    bool LoadThumb(const char* path);
    // Loads the background picture, which also gives the bar its size.
    bool LoadBackground(const char* path);
    // Negative maxima become 0.
    void SetMax(int m);
    // Value clamped to 0..max; moves the thumb and reports (value, max).
    void SetPos(int v);
    void Draw(WCanvas* canvas);
    // Mouse operations take screen coordinates in lParam and return 1 when
    // they handled the event.
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnLButtonUp(WPARAM wParam, LPARAM lParam);
    int OnMouseMove(WPARAM wParam, LPARAM lParam);

    // Sets the value from a pixel offset along the bar.
    void SetPosFromPixel(int pixel);

    ControlGeom geom;
    int value = 0;
    int max = 0;
    std::unique_ptr<TcaAnimation> back;
    std::unique_ptr<TcaAnimation> thumb;
    ControlCallback on_change;  // (value, max)
    uint8_t dragging = 0;
    uint8_t visible = 1;
    uint8_t horizontal = 0;
    int thumb_x = 0;
    int thumb_y = 0;
    int thumb_tick = 0;
    int back_tick = 0;
    int thumb_div = 1;
    int back_div = 1;

private:
    int OriginX() const;
    int OriginY() const;
    bool InBar(int px, int py) const;
};
