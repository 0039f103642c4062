// Colour conversion between 0xRRGGBB and the canvases' RGB565.
#pragma once
#include <cstdint>

struct WPixel {
    uint16_t value = 0;
    WPixel() = default;
    explicit WPixel(uint32_t rgb)
        : value(uint16_t(((rgb >> 8) & 0xF800) | ((rgb >> 5) & 0x07E0) | ((rgb >> 3) & 0x001F))) {}
    operator uint16_t() const { return value; }
};

inline uint16_t RgbToPixel(uint32_t rgb) { return WPixel(rgb).value; }

// RGB565 back to 0xRRGGBB, the low bits filled from the high ones.
inline uint32_t PixelToRgb(uint16_t p) {
    uint32_t r = (p >> 11) & 0x1F, g = (p >> 5) & 0x3F, b = p & 0x1F;
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}
