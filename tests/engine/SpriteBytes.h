// Builds sprite data in the engine's run-length format for the engine tests.
#pragma once
#include <cstdint>
#include <vector>

namespace testsprite {

inline void PutI32(std::vector<uint8_t>& b, size_t at, int32_t v) {
    if (b.size() < at + 4) b.resize(at + 4);
    for (int k = 0; k < 4; ++k) b[at + size_t(k)] = uint8_t(uint32_t(v) >> (8 * k));
}

// Header, line offsets and the given lines (each line as written, terminator
// included or not: the caller decides).
inline std::vector<uint8_t> Build(int32_t ax, int32_t ay, int32_t w, const std::vector<std::vector<uint8_t>>& lines) {
    int32_t h = int32_t(lines.size());
    std::vector<uint8_t> b(16 + 4 * size_t(h), 0);
    PutI32(b, 0, ax);
    PutI32(b, 4, ay);
    PutI32(b, 8, w);
    PutI32(b, 12, h);
    for (size_t y = 0; y < lines.size(); ++y) {
        PutI32(b, 16 + 4 * y, int32_t(b.size()));
        b.insert(b.end(), lines[y].begin(), lines[y].end());
    }
    return b;
}

// A solid opaque w x h sprite of palette index `index`.
inline std::vector<uint8_t> Solid(int w, int h, uint8_t index, int ax = 0, int ay = 0) {
    std::vector<std::vector<uint8_t>> lines;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> l;
        for (int left = w; left > 0;) {
            int n = left > 63 ? 63 : left;
            l.push_back(uint8_t(0x80 | n));
            l.push_back(index);
            left -= n;
        }
        l.push_back(0);
        lines.push_back(l);
    }
    return Build(ax, ay, w, lines);
}

// Palette where index i has a distinct colour (i * 257 + 1 keeps them apart).
inline std::vector<uint16_t> Palette() {
    std::vector<uint16_t> p(256);
    for (int i = 0; i < 256; ++i) p[size_t(i)] = uint16_t(i * 257 + 1);
    return p;
}

// A random w x h sprite with every operation: skips, runs and literal indexes
// (as long as 63 pixels, so that opaque stretches cross many groups of 8),
// single alpha pixels and alpha runs. `next(n)` gives a random number below n.
template <class Next>
inline std::vector<uint8_t> Random(int w, int h, Next&& next, int32_t ax = 0, int32_t ay = 0) {
    std::vector<std::vector<uint8_t>> lines;
    for (int y = 0; y < h; ++y) {
        std::vector<uint8_t> l;
        for (int x = 0; x < w;) {
            const int longest = w - x < 63 ? w - x : 63;
            const int n = 1 + int(next(uint32_t(next(3) == 0 ? longest : (longest < 12 ? longest : 12))));
            switch (next(6)) {
                case 0:  // skip
                    l.push_back(uint8_t(0xC0 | n));
                    break;
                case 1:
                case 2:  // run
                    l.push_back(uint8_t(0x80 | n));
                    l.push_back(uint8_t(next(256)));
                    break;
                case 3:  // literal indexes
                    l.push_back(uint8_t(0x40 | n));
                    for (int k = 0; k < n; ++k) l.push_back(uint8_t(next(256)));
                    break;
                case 4:  // one pixel with an alpha
                    l.push_back(uint8_t(0x20 | next(32)));
                    l.push_back(uint8_t(next(256)));
                    x += 1;
                    continue;
                default: {  // run with an alpha (at most 31)
                    const int m = n < 31 ? n : 31;
                    l.push_back(uint8_t(m));
                    l.push_back(uint8_t(next(256)));
                    l.push_back(uint8_t(next(32)));
                    x += m;
                    continue;
                }
            }
            x += n;
        }
        l.push_back(0);
        lines.push_back(l);
    }
    return Build(ax, ay, w, lines);
}

}  // namespace testsprite
