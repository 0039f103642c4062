// GrownPicture: a box's background made taller to hold a longer text. The
// picture's rows from `band_top` are repeated `band_h` at a time below its top
// part, and the rest of it (its bottom edge) follows lower, its transparency
// kept. The taller picture is made once for each height and kept.
#pragma once

#include <cstdint>

#include "engine/WObject.h"

class WCanvas;

class GrownPicture {
public:
    // Draws `picture` at (x, y) grown by `grown` rows: the picture itself when
    // `grown` is 0 or the band lies outside it. Mode 0 keeps the picture's own
    // transparency; mode 3 blends it by the picture's user data.
    void Draw(WCanvas& canvas, const WSprite& picture, int x, int y, int grown, int band_top, int band_h, int mode);

private:
    bool Make(const WSprite& picture, int grown, int band_top, int band_h);

    WAlphaBitmap made_;
    uint64_t made_sign_ = 0;
    int made_grown_ = 0, made_top_ = 0, made_band_ = 0;
};
