// ScrollBar: the scroll bar of the control hierarchy. Its thumb stands for one
// line of a list or text of `line_count` lines; the track and the arrows belong
// to the window's background, the bar draws only its thumb.
//
// The thumb picture is an animation of at least three frames of one cell size:
// frame 1 is the first cap (top or left), frame 0 the middle piece repeated as
// often as needed, frame 2 the last cap.
//
// The thumb's pixel offset (pos_y of a vertical bar, pos_x of a horizontal one)
// runs 0..travel. Lines and offsets map onto each other linearly so that line 0
// sits at offset 0 and the last line at offset `travel`: offset -> line is
// offset x (line_count - 1) / travel, and a line placed by SetLine gets the
// smallest offset that maps back onto it (when the travel has a pixel for every
// line; with more lines than pixels the offset is rounded up). The bar
// keeps the line it placed, so GetLine always returns a line in
// 0..line_count - 1 and repeated SetLineCount calls never move the view.
//
// Input: a press on the thumb drags it; a press on the track above or below it
// moves the view a `page` of lines (the rows the view shows: the window that
// owns the bar sets it, so that no row is passed over unseen); a press on the arrow square the window's
// background shows just beyond each end of the track (as wide as the bar, one
// pixel off the track) moves it `lines_per_click` lines; a wheel notch over
// the window moves it kWheelLines lines (WheelScroll.h).
//
// Callbacks: `on_change` (line, offset) runs on every thumb placement; a
// pointer-driven placement then also runs the parent control's notification
// (NotifySlot) with the same values; the bar's own UiControl callback runs with
// (0, 0) after every press on the bar.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/ControlHolders.h"
#include "ui/UiControl.h"
#include "ui/WheelScroll.h"

class ScrollBar : public UiControl, public OwnedAnimRef, public NotifySlot, public WheelScrollable {
public:
    static constexpr uint32_t kStyleHorizontal = 1;
    static constexpr uint32_t kStyleVertical = 2;
    static constexpr uint32_t kStyleHidden = 4;  // nothing is drawn

    // The picture is loaded from the open data packs; a missing picture leaves
    // a bar that draws nothing but still keeps its lines and calls back.
    ScrollBar(MenuWindow* owner, int x, int y, int w, int h, const char* imagePath, uint32_t style,
              UiElement* parent = nullptr);
    ~ScrollBar() override;

    // The orientation is fixed at construction: the style cannot be changed.
    uint32_t ModifyStyle(uint32_t bits, int op) override;
    int OnMouseMove(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonUp(WPARAM wParam, LPARAM lParam) override;
    int OnLButtonDown(WPARAM wParam, LPARAM lParam) override;
    int Draw(WCanvas* canvas) override;
    int Render(WCanvas* canvas, int mode, int alpha) override;

    // Selects line a (clamped to the lines) and places the thumb on it.
    virtual void SetLine(int a);
    // Sets the number of lines (0 or less: none), keeps the line where it can
    // and recomputes the thumb. on_change runs; when fewer lines moved the
    // line, the parent control's notification runs too.
    virtual void SetLineCount(int n);
    // Sets the thumb length in pixels (whole cells, at least three cells).
    virtual void SetThumbLength(int a);
    // A bar whose window draws the thumb's picture itself (kStyleHidden): the
    // thumb is `length` pixels long whatever the lines, and travels the rest
    // of the bar.
    void SetDrawnThumb(int length);
    // Places the thumb at the pointer's coordinate along the bar (x for a
    // horizontal bar, y for a vertical one). 1 when the thumb was placed.
    virtual int ScrollTo(WPARAM wParam, int x, int y);
    // Thumb length and travel from the line count: 3 pixels per line while the
    // bar is long enough, the thumb taking the rest, never under three cells.
    virtual void RecalcThumb();

    // Loads the thumb picture (a failed load keeps the old one) and resets the
    // thumb length and travel.
    bool Load(const char* path) override;

    // An empty callback is ignored (the old one stays).
    void SetChangeCallback(ControlCallback fn);
    int GetLineCount() const { return line_count; }
    // The current line, 0 when the thumb cannot move.
    int GetLine() const;

    bool IsVertical() const { return (style & kStyleVertical) != 0; }

    // Moves the view by `lines` from the current line (clamped), placing the
    // thumb and notifying as a pointer-driven placement does; 0 when the bar
    // cannot move (disabled or nothing to scroll).
    int ScrollLines(int lines) override;
    int PageLines() const override { return page; }
    // The window the bar belongs to: its own, or that of the control it sits in.
    MenuWindow* WheelWindow() const override;
    // Only an enabled, visible vertical bar with room to move takes the wheel,
    // and only while its window is shown and its latest draw drew the bar (a
    // bar of a page behind a tab is kept but not drawn).
    bool WheelArea(int& x, int& y, int& w, int& h) override;
    bool WheelPlace(int& x, int& y, int& w, int& h) override;

    int pos_x = 0;
    int pos_y = 0;
    int travel = 0;
    int lines_per_click = 1;
    int page = 10;  // the rows the view shows, set by the bar's window
    uint8_t dragging = 0;
    int line_count = 0;
    int line = 0;
    int thumb_len = 0;
    int scale = 768;  // pixels per line x 256
    // The thumb's length follows the line count (RecalcThumb), not a length
    // set by SetThumbLength (the gauges built on the bar): with fewer than two
    // lines such a bar draws no thumb.
    uint8_t thumb_by_lines = 0;
    ControlCallback on_change;
    int drag_x = 0;
    int drag_y = 0;
    // The window's draw count when the bar was last drawn.
    uint64_t drawn_in = 0;

private:
    // The bar's length along its orientation and the picture's cell size in that
    // direction (0 when the picture has no frames).
    int Length() const { return IsVertical() ? geom.h : geom.w; }
    int Cell() const;
    int& Offset() { return IsVertical() ? pos_y : pos_x; }
    // -1 for a point (control coordinates) on the arrow before the track, 1
    // on the arrow after it, 0 elsewhere.
    int ArrowAt(int cx, int cy) const;
    // Puts the thumb at offset p for the line already chosen and reports it.
    void PlaceThumb(int p);
    // The offset at which `line` sits.
    int OffsetOfLine() const;
};

// A list's bar over the track between its two arrow buttons (`up` and `down`,
// placed in the window), whose picture the window draws: nothing of the bar is
// drawn, a page is the `rows` the list shows, and `onLine` shows the list from
// the bar's line on. The window's arrow buttons move the bar a line
// (ScrollLines), so that they, the wheel, the page keys and the track agree.
std::unique_ptr<ScrollBar> MakeTrackBar(MenuWindow* owner, const ControlGeom& up, const ControlGeom& down, int rows,
                                        std::function<void(int)> onLine);
