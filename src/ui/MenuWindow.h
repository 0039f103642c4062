// MenuWindow: the base of every window (front-end screens, the game screen and the
// game's windows). It keeps the window's rectangle, its repaint state, the
// remembered (home) position and the movable flag, and declares the operations
// through which the frame loop draws windows and the input routing hands them
// events. The base operations draw nothing and report every input as handled.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/KeptDraw.h"

class TcbImage;
class WCanvas;

class MenuWindow {
public:
    static constexpr int kHomeUnset = -1000;

    MenuWindow(int x, int y, int w, int h);
    virtual ~MenuWindow();
    MenuWindow(const MenuWindow&) = delete;
    MenuWindow& operator=(const MenuWindow&) = delete;

    // How many windows were made since the program started (main thread): the
    // record dispatcher bounds how many the records of one frame make (each
    // window made raises the take epoch, so that it sees them).
    static uint64_t MadeCount() { return made_; }

    // Mouse operations return non-zero when they consume the event. OnKeyDown
    // works the other way: 0 consumes the key, non-zero passes it on.
    // lParam carries x in the low 16 bits and y in the high 16 bits.
    virtual bool IsShown();
    virtual void Show(bool flag);
    virtual void Draw(WCanvas* canvas);
    virtual int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    virtual int OnLButtonUp(WPARAM wParam, LPARAM lParam);  // also takes right-button releases
    virtual int OnMouseMove(WPARAM wParam, LPARAM lParam);
    virtual int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    virtual int OnKeyDown(int vkey, LPARAM lParam);
    virtual int OnHover(int x, int y);
    virtual int Open(int arg);  // the window's reset; callers pass 0
    virtual int Reserved(int arg);
    // True when (px, py) lies in [x, x + w] x [y, y + h], edges included.
    virtual bool HitTest(int px, int py);
    // True where the window has a control at the screen point (px, py) that
    // is no view (a closed drop-down): a wheel turn there scrolls nothing.
    virtual bool KeepsWheelAt(int /*px*/, int /*py*/) const { return false; }

    // Draws the window shifted by (dx, dy) and puts its position back; returns 1.
    // A window whose home is still unset takes the shifted position as its home.
    int DrawOffset(WCanvas* canvas, int dx, int dy);
    // DrawOffset, or the last frame's drawing kept where nothing the window
    // shows changed (see KeptDraw): its place, size, repaint flag and
    // shown_version, the input, the records. Only a window that says so by
    // KeepsDraws is kept: one whose look moves by itself only where it reads
    // the clock or says NoteDrawAnimates (many count their animations in
    // frames drawn).
    int DrawKept(WCanvas* canvas, int dx, int dy);
    virtual bool KeepsDraws() const { return false; }
    // Draw under the window's class name as the asker of the missing-data
    // report; behind a window drawn on a plain frame, that frame.
    void DrawNamed(WCanvas* canvas);
    // The window takes the size of its frame picture. When the data lacks the
    // picture it takes `fallbackW` x `fallbackH` (its controls' extent) and is
    // drawn on a plain frame instead, so that it still shows where it lies and
    // takes the presses there rather than letting them fall to what is under it.
    void SizeFromFrame(const TcbImage& frame, int fallbackW, int fallbackH);
    // The plain frame: a filled panel with a rim over the window's rectangle.
    void DrawPlainFrame(WCanvas* canvas) const;
    // The class name of the window ("MenuSkill"), for reports.
    const char* ClassName() const;

    // Position setters with the remembered-position rule: the first position a
    // window is given becomes its home.
    void SetX(int nx) {
        x = nx;
        if (home_x == kHomeUnset) home_x = nx;
    }
    void SetY(int ny) {
        y = ny;
        if (home_y == kHomeUnset) home_y = ny;
    }
    void SetPos(int nx, int ny) {
        SetX(nx);
        SetY(ny);
    }

    // Draws of the window through DrawNamed (the frame's way to draw it): a
    // control tells by it whether the window's latest draw showed it.
    uint64_t draw_count = 0;
    int draw_depth = 0;  // DrawScope guards open on the window itself
    int dirty = 1;       // repaint flag of windows that draw inside a DrawScope
    int last_x = 0;      // origin of the last draw inside a DrawScope
    int last_y = 0;
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
    int home_x = kHomeUnset;
    int home_y = kHomeUnset;
    int redraw = 1;  // the next Draw repaints all it draws
    // Raised wherever what the window shows changes other than by the input
    // and the records (the hover routed to it).
    uint64_t shown_version = 0;
    KeptDrawMemo kept_memo;
    uint8_t movable = 1;
    uint8_t plain_frame =
        0;  // 1 = the frame picture is missing: DrawNamed draws a plain frame  // 1 = a drag moves the window; 0 = the drag's moves go to OnMouseMove

private:
    static inline uint64_t made_ = 0;
};
