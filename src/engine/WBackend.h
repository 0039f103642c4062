// The engine's back ends: what the window, the loop and the presenting need of
// the machine. Two implementations: SDL2 (a real window) and headless (no
// display). Only the engine and its tests include this header.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/WTypes.h"

class WCanvas;

// Size of the game area that is presented.
constexpr int kGameAreaW = 800;
constexpr int kGameAreaH = 600;

struct WMsg {
    uint32_t msg;
    WPARAM wParam;
    LPARAM lParam;
};

// A rectangle of the game area's pixels.
struct WArea {
    int x = 0, y = 0, w = 0, h = 0;
};

class WBackend {
public:
    virtual ~WBackend() = default;
    virtual bool IsHeadless() const = 0;
    // The main window with a game area of w x h.
    virtual bool OpenWindow(const char* title, int w, int h) = 0;
    virtual void CloseWindow() = 0;
    virtual void SetTitle(const char* utf8) = 0;
    virtual void Minimize() = 0;
    virtual bool SetFullScreen(bool on) = 0;
    virtual bool IsFullScreen() const = 0;
    // Shows one frame: w x h RGB565 pixels, `pitch` pixels from row to row.
    virtual void Present(const uint16_t* pixels, int pitch, int w, int h) = 0;
    // Shows a frame of which only `parts` (inside the w x h area) differ from
    // the frame shown before. A back end whose window keeps that frame may draw
    // only those; the others show the frame whole.
    virtual void PresentParts(const uint16_t* pixels, int pitch, int w, int h, const WArea* /*parts*/, int /*count*/) {
        Present(pixels, pitch, w, h);
    }
    // True once after the window lost what it showed (uncovered, resized, a
    // new window): the next frame is presented even when it equals the last.
    virtual bool TakeRepaint() { return false; }
    // What the window shows of the game area, read back from it: w x h RGB565
    // pixels (`pitch` pixels from row to row) as the frames handed over left
    // it. False when the back end cannot read its window.
    virtual bool ReadShown(uint16_t* /*pixels*/, int /*pitch*/, int /*w*/, int /*h*/) const { return false; }
    // Appends the window messages that arrived since the last call.
    virtual void PollMessages(std::vector<WMsg>& out) = 0;
    // Cursor in game-area coordinates.
    virtual void GetCursorPos(int& x, int& y) const = 0;
    virtual void SetCursorPos(int x, int y) = 0;
    virtual void ShowCursor(bool) {}
};

// The back end of this run, made on first use: the window back end set by the
// program (SDL2) unless WEngine_IsHeadless(), none was set or no display can be
// opened; then headless.
WBackend& WGetBackend();
// Drops the back end (tests; the next WGetBackend makes a new one).
void WResetBackend();

std::unique_ptr<WBackend> WCreateHeadlessBackend();
// How the window back end is made (nullptr from it: no display). Only the
// program links the SDL back end and sets it (engine/sdl/SdlBackend.h).
void WSetWindowBackendFactory(std::function<std::unique_ptr<WBackend>()> factory);

// Presents the 800 x 600 region of `canvas` at (x, y) (outside parts black) and
// keeps a copy of it as the last presented frame. A frame equal to the last one
// reaches the back end only when it asks for a repaint (TakeRepaint); a frame
// that differs in places is handed over with the rectangles that changed
// (PresentParts), the first one and a repaint whole (Present).
void WPresentRegion(const WCanvas& canvas, int x, int y);
