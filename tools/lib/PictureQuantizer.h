// Colour reduction for the picture builder: RGBA pictures to one 256-entry RGB565
// palette and per-pixel palette indexes with 5-bit alpha.
#pragma once
#include <string>
#include <vector>

#include "PictureTypes.h"

// 8-bit alpha to the sprite data's 5-bit alpha, rounded: 0 stays transparent,
// 255 opaque (31); values that round to 0 become transparent, to 31 opaque.
uint8_t AlphaTo5(uint8_t alpha);

// Builds one palette for all frames and maps every pixel onto it. Colours are
// taken as RGB565; when the visible pixels of all frames hold at most 256 distinct
// RGB565 colours the palette holds exactly those (ascending, unused entries 0),
// otherwise a median cut picks 256 and each pixel takes the nearest. Fails (with a
// message in `err`) when there is no frame or a frame is empty.
bool QuantizeFrames(const std::vector<RgbaImage>& frames, Palette565& palette, std::vector<IndexedImage>& out,
                    std::string* err = nullptr);
