// DrawScope: the guard a control (or a window that draws like one) opens around
// its drawing. It counts the open draws of the guarded object, keeps the canvas's
// redraw flag across the draw and clears the object's dirty flag when the
// outermost draw ends.
#pragma once

class WCanvas;
struct ControlGeom;

class DrawScope {
public:
    // Opens a scope on a control's geometry (draw_depth raised by 1) and its dirty
    // flag. `canvas` may be null.
    DrawScope(WCanvas* canvas, ControlGeom& geom, int& dirty);
    // Opens a scope on a bare depth counter and dirty flag (windows keep them as
    // their own fields).
    DrawScope(WCanvas* canvas, int& drawDepth, int& dirty);
    // A scope that only restores the canvas's redraw flag when it closes.
    explicit DrawScope(WCanvas* canvas);
    ~DrawScope();
    DrawScope(const DrawScope&) = delete;
    DrawScope& operator=(const DrawScope&) = delete;

    int saved_redraw = 0;
    WCanvas* canvas = nullptr;
    int* depth = nullptr;
    int* dirty = nullptr;
};
