// Plain picture types shared by the picture builder's parts: RGBA images, the
// 256-entry RGB565 palette and byte buffers.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;
using Palette565 = std::array<uint16_t, 256>;

// An 8-bit RGBA picture, rows top to bottom, 4 bytes per pixel (R, G, B, A).
struct RgbaImage {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> rgba;

    RgbaImage() = default;
    RgbaImage(int width, int height)
        : w(width > 0 ? width : 0), h(height > 0 ? height : 0), rgba(size_t(w) * size_t(h) * 4, 0) {}

    bool Empty() const { return w <= 0 || h <= 0; }
    uint8_t* At(int x, int y) { return rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4; }
    const uint8_t* At(int x, int y) const { return rgba.data() + (size_t(y) * size_t(w) + size_t(x)) * 4; }
    // Colour as 0xRRGGBB and alpha 0..255.
    void Set(int x, int y, uint32_t rgb, uint8_t alpha = 255) {
        uint8_t* p = At(x, y);
        p[0] = uint8_t(rgb >> 16);
        p[1] = uint8_t(rgb >> 8);
        p[2] = uint8_t(rgb);
        p[3] = alpha;
    }
    uint32_t Rgb(int x, int y) const {
        const uint8_t* p = At(x, y);
        return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
    }
    uint8_t Alpha(int x, int y) const { return At(x, y)[3]; }
    void Fill(uint32_t rgb, uint8_t alpha = 255) {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) Set(x, y, rgb, alpha);
    }
};

// A picture over a palette: one palette index and one 5-bit alpha per pixel
// (0 transparent, 31 opaque, 1..30 partly transparent).
struct IndexedImage {
    int w = 0;
    int h = 0;
    std::vector<uint8_t> index;
    std::vector<uint8_t> alpha5;

    IndexedImage() = default;
    IndexedImage(int width, int height)
        : w(width > 0 ? width : 0),
          h(height > 0 ? height : 0),
          index(size_t(w) * size_t(h), 0),
          alpha5(size_t(w) * size_t(h), 0) {}
    size_t Pos(int x, int y) const { return size_t(y) * size_t(w) + size_t(x); }
};
