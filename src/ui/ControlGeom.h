// ControlGeom: the geometry and repaint record every control starts with.
#pragma once

class MenuWindow;

struct ControlGeom {
    int draw_depth = 0;  // DrawScope guards currently open on the control
    int dirty = 1;       // 1 = must be repainted; the outermost DrawScope clears it
    int last_x = 0;      // screen origin of the last draw
    int last_y = 0;
    int x = 0;  // position relative to the parent control (or the owner window)
    int y = 0;
    int w = 0;
    int h = 0;
    MenuWindow* owner = nullptr;  // the window that owns the control; it outlives it

    void Init(MenuWindow* ownerWindow, int px, int py, int pw, int ph) {
        owner = ownerWindow;
        x = px;
        y = py;
        w = pw;
        h = ph;
        dirty = 1;
        draw_depth = 0;
    }
    void SetDirty(bool on) { dirty = on ? 1 : 0; }
    // Notes the screen origin of a draw. A control drawn elsewhere than last time
    // repaints all of it: true (and dirty) when the origin moved.
    bool MovedTo(int sx, int sy) {
        if (sx == last_x && sy == last_y) return false;
        dirty = 1;
        last_x = sx;
        last_y = sy;
        return true;
    }
};
