// What a window adds to a frame: three frames of the same scene, without the
// window, with it and without it again, compared pixel by pixel against the
// window's rectangle. Pixels that differ between the two frames without the
// window (the animated scene) say nothing about it and are not counted.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/WCanvas.h"
#include "ui/MenuWindow.h"

namespace window_test {

// True when the two windows' rectangles share no pixel: neither covers the other.
inline bool Apart(const MenuWindow& a, const MenuWindow& b) {
    return a.x + a.w <= b.x || b.x + b.w <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
}

// The rectangle's pixels that the window changed, and those it changed outside it.
struct Footprint {
    int inside = 0, outside = 0, area = 0;
};

// `dx`, `dy`: where the window's coordinates lie on the frame.
inline Footprint Compare(const std::vector<uint16_t>& without, const std::vector<uint16_t>& with,
                         const std::vector<uint16_t>& again, int width, int height, const MenuWindow& w, int dx = 0,
                         int dy = 0) {
    Footprint f;
    const size_t n = size_t(width) * size_t(height);
    if (without.size() < n || with.size() < n || again.size() < n) return f;
    const int left = w.x + dx, top = w.y + dy;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const size_t i = size_t(y) * size_t(width) + size_t(x);
            const bool in = x >= left && x < left + w.w && y >= top && y < top + w.h;
            if (in) ++f.area;
            if (without[i] != again[i] || with[i] == without[i]) continue;
            if (in)
                ++f.inside;
            else
                ++f.outside;
        }
    return f;
}

// The top-left corner of the pixels that differ between two drawings of the
// same size ({-1, -1} when none differs): where something drawn in the second
// begins.
struct Corner {
    int x = -1, y = -1;
};
inline Corner FirstChange(const WCanvas& before, const WCanvas& after) {
    Corner c;
    for (int y = 0; y < before.GetH(); ++y)
        for (int x = 0; x < before.GetW(); ++x)
            if (before.PixelAt(x, y) != after.PixelAt(x, y)) {
                if (c.y < 0) c.y = y;
                if (c.x < 0 || x < c.x) c.x = x;
            }
    return c;
}

}  // namespace window_test
