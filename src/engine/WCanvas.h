// WCanvas: an RGB565 drawing area composed front to back.
//
// Every pixel keeps its colour and the share of it that is still uncovered
// (255 = nothing drawn there yet this frame, 0 = fully covered). What is drawn
// first at a pixel stays on top: an opaque draw covers the pixel, a blended draw
// (alpha a of 255) adds a/255 of the remaining share under what is there and
// leaves the rest uncovered, so later draws show through in that share.
//
// A frame ends with Clear(pixel): whatever is still uncovered takes that colour,
// and the canvas starts a new frame with every pixel uncovered. The colours stay
// until something new is drawn over them, so the composed frame can be presented
// or used as a draw source after Clear. Reset starts a new frame without filling.
//
// A canvas drawn onto another one (canvas-to-canvas Draw) has served its frame:
// the next draw onto it starts a new frame first, as Reset would. So a picture
// composed once (the pre-rendered ground) can be placed every frame and then be
// composed again without an explicit Reset.
//
// All drawing clips to the canvas. The canvas may be drawn on from one thread at
// a time; a canvas one thread draws while another reads a different canvas is fine.
#pragma once
#include <cstddef>
#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/WTypes.h"

class WObject;

class WCanvas {
public:
    WCanvas();
    WCanvas(int w, int h);
    virtual ~WCanvas();
    WCanvas(const WCanvas&) = delete;
    WCanvas& operator=(const WCanvas&) = delete;

    bool Create(int w, int h);
    void Destroy();
    bool IsValid() const { return w_ > 0 && h_ > 0; }
    int GetW() const { return w_; }
    int GetH() const { return h_; }

    // Change marking. `change` is the change (redraw) flag the drawers save, set
    // and restore (0 lowered, 1 raised, 2 raised for an animated piece);
    // `all_change` is the mark that the whole canvas must be recomposed this frame.
    // The canvas keeps them as state; it recomposes the whole frame every frame.
    uint8_t change = 0;
    uint8_t all_change = 0;
    void Change() { change = 1; }
    void UnChange() { change = 0; }
    void AllChange() { all_change = 1; change = 1; }

    // Position of the next draw, in canvas pixels.
    void SetPos(int x, int y) { pos_x_ = x; pos_y_ = y; }
    int PosX() const { return pos_x_; }
    int PosY() const { return pos_y_; }

    // Draws an object at the current position. Modes:
    //   0 opaque (the object's own transparency kept), 1 glyph (coverage x colour),
    //   3 blended by the object's user data (alpha 0..255), 4 colour key 0xF81F
    //   (pixels of that colour are transparent), 5 palette given by the object's
    //   user data (sprites only; otherwise drawn as mode 0).
    void Draw(const WObject& obj, int mode = 0);
    // Same as Draw; flat ground pieces use it.
    void DrawEx(const WObject& obj, int mode = 0);
    // Draws the composed pixels of another canvas at the current position
    // (mode 0 opaque, mode 3 blended by `src_alpha`). The source's frame is done
    // (see above); drawing a canvas onto itself does nothing.
    void Draw(const WCanvas& src, int mode = 0, int src_alpha = 255);

    // Declares the w x h rectangle at the current position covered: nothing drawn
    // later in this frame shows there.
    void SetOvlRect(int w, int h);

    // Ends the frame (uncovered shares take `pixel`) and starts the next one.
    void Clear(uint16_t pixel = 0);
    // Starts a new frame (everything uncovered) keeping the pixels. The argument
    // is accepted for compatibility and ignored.
    void Reset(int unused = 0);

    // Origin of the 800 x 600 region that is presented.
    void MoveTo(int x, int y) { origin_x_ = x; origin_y_ = y; }
    int OriginX() const { return origin_x_; }
    int OriginY() const { return origin_y_; }

    // Presents the 800 x 600 region at the origin on the main window (the back end
    // decides how; parts outside the canvas show black); `dc` is the value
    // WWindow::GetDC gave. The position set by SetPos is not used.
    void Blit2DC(HDC dc);

    // --- pixel access, for the engine's objects, tests and tools ---
    uint16_t* Pixels() { return pix_.data(); }
    const uint16_t* Pixels() const { return pix_.data(); }
    const uint8_t* Remaining() const { return rem_.data(); }
    uint16_t PixelAt(int x, int y) const;
    uint8_t RemainingAt(int x, int y) const;

    // Composes one pixel of colour c with alpha a (0..255), clipped. The hot
    // paths of the object draws use the span helpers below instead.
    void Plot(int x, int y, uint16_t c, unsigned a) {
        if (unsigned(x) < unsigned(w_) && unsigned(y) < unsigned(h_)) PlotUnclipped(x, y, c, a);
    }
    void PlotUnclipped(int x, int y, uint16_t c, unsigned a) {
        size_t i = size_t(y) * size_t(w_) + size_t(x);
        ComposeAt(i, c, a);
    }
    // Opaque run of n pixels of colour c starting at (x, y), clipped.
    void FillSpan(int x, int y, int n, uint16_t c);
    // Opaque copy of n pixels from src starting at (x, y), clipped.
    void CopySpan(int x, int y, int n, const uint16_t* src);

    inline void ComposeAt(size_t i, uint16_t c, unsigned a);
    // Opaque pixel at index i (the common case of the object draws).
    void ComposeOpaque(size_t i, uint16_t c) {
        uint8_t r = rem_[i];
        if (r == 255) { pix_[i] = c; rem_[i] = 0; }
        else if (r != 0) ComposeAt(i, c, 255);
    }
    // n pixels of colour c with alpha a from index i on one row (unclipped).
    void ComposeRun(size_t i, int n, uint16_t c, unsigned a);

    // Starts the new frame a canvas-to-canvas draw left pending. Draw, DrawEx,
    // SetOvlRect and the span helpers call it; code that plots straight into the
    // canvas without them calls it once before plotting.
    void BeginDraw() {
        if (source_done_.load(std::memory_order_relaxed)) Reset();
    }

private:
    int w_ = 0, h_ = 0;
    int pos_x_ = 0, pos_y_ = 0;
    int origin_x_ = 0, origin_y_ = 0;
    std::vector<uint16_t> pix_;
    std::vector<uint8_t> rem_;
    // set when the canvas was drawn onto another one: its frame is done
    mutable std::atomic<bool> source_done_{false};
};

// Front-to-back composition of one pixel: colour c with alpha a (0..255).
inline void WCanvas::ComposeAt(size_t i, uint16_t c, unsigned a) {
    unsigned r = rem_[i];
    if (r == 0 || a == 0) return;
    if (a >= 255) {
        if (r == 255) { pix_[i] = c; rem_[i] = 0; return; }
        a = 255;
    }
    // share of the pixel this draw takes, 0..255
    unsigned share = (a * r + 127) / 255;
    if (share == 0) return;
    unsigned cr = (c >> 11) & 0x1F, cg = (c >> 5) & 0x3F, cb = c & 0x1F;
    unsigned ar = (cr * share + 127) / 255, ag = (cg * share + 127) / 255, ab = (cb * share + 127) / 255;
    if (r == 255) {
        pix_[i] = uint16_t((ar << 11) | (ag << 5) | ab);
    } else {
        uint16_t p = pix_[i];
        unsigned pr = ((p >> 11) & 0x1F) + ar, pg = ((p >> 5) & 0x3F) + ag, pb = (p & 0x1F) + ab;
        if (pr > 31) pr = 31;
        if (pg > 63) pg = 63;
        if (pb > 31) pb = 31;
        pix_[i] = uint16_t((pr << 11) | (pg << 5) | pb);
    }
    rem_[i] = uint8_t(r - share);
}
