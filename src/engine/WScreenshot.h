// Screenshots: the last presented frame, or a canvas region, as a 24-bit
// bottom-up BMP file.
#pragma once
#include <cstdint>
#include <vector>

class WCanvas;

// The last frame presented (800 x 600 RGB565); false before the first one.
bool WGetLastFrame(std::vector<uint16_t>& pixels, int& w, int& h);
// What the window shows of the game area (800 x 600 RGB565), read back from
// the back end's window; false where the back end cannot read it.
bool WReadShownFrame(std::vector<uint16_t>& pixels);
// The canvas the last presented frame came from (null before the first).
const WCanvas* WLastPresentedCanvas();
// Tests: a fault planted in the present: the last rectangle of each frame
// handed over in parts is left out (the window keeps what it showed there).
void WPlantPresentOmission(bool on);
// Writes the last presented frame. false when there is none or the file fails.
bool WSaveScreenshot(const char* path);
// Writes the w x h region of the canvas at (x, y); outside parts are black. The
// screenshot key writes the presented region: (OriginX(), OriginY(), 800, 600).
bool WSaveCanvasBmp(const char* path, const WCanvas& canvas, int x, int y, int w, int h);
// Writes w x h RGB565 pixels (`pitch` pixels per row) as a 24-bit BMP.
bool WSaveBmp(const char* path, const uint16_t* pixels, int pitch, int w, int h);
