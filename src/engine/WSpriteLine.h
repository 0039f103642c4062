// The run-length line decoder shared by the sprite's draws, its painting into
// bitmaps and its decoding. Engine-internal.
#pragma once
#include <cstddef>
#include <cstdint>

inline int32_t SpriteReadI32(const uint8_t* p) {
    return int32_t(uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24));
}

// 5-bit alpha of the alpha operations to 0..255.
inline unsigned SpriteAlpha5(unsigned a5) { return ((a5 & 31) * 255 + 15) / 31; }

// Blends colour c over d with alpha a (0..255), the ordinary way.
inline uint16_t WBlend565(uint16_t d, uint16_t c, unsigned a) {
    if (a >= 255) return c;
    if (a == 0) return d;
    unsigned ia = 255 - a;
    unsigned r = (((c >> 11) & 0x1F) * a + ((d >> 11) & 0x1F) * ia + 127) / 255;
    unsigned g = (((c >> 5) & 0x3F) * a + ((d >> 5) & 0x3F) * ia + 127) / 255;
    unsigned b = ((c & 0x1F) * a + (d & 0x1F) * ia + 127) / 255;
    return uint16_t((r << 11) | (g << 5) | b);
}

// Decodes one line from p (the data ends at `end`), handing the pixels that fall
// in columns [x0, x1) to the sink: Run(x, n, index, alpha) and Literal(x, n,
// indexes). Every read is checked; an operation cut short by the end of the data
// ends the line without drawing.
template <class Sink>
inline void DecodeSpriteLine(const uint8_t* p, const uint8_t* end, int x0, int x1, Sink& sink) {
    int x = 0;
    while (p < end && x < x1) {
        unsigned op = *p++;
        if (op == 0) return;
        int n;
        switch (op >> 6) {
            case 3:  // skip
                x += int(op & 0x3F);
                continue;
            case 2: {  // run of one index
                if (p >= end) return;
                unsigned index = *p++;
                n = int(op & 0x3F);
                int a = x < x0 ? x0 : x, b = x + n > x1 ? x1 : x + n;
                if (a < b) sink.Run(a, b - a, uint8_t(index), 255);
                x += n;
                continue;
            }
            case 1: {  // literal indexes
                n = int(op & 0x3F);
                if (end - p < n) return;
                int a = x < x0 ? x0 : x, b = x + n > x1 ? x1 : x + n;
                if (a < b) sink.Literal(a, b - a, p + (a - x));
                p += n;
                x += n;
                continue;
            }
            default: {  // alpha kinds
                unsigned index, alpha;
                if (op & 0x20) {
                    if (p >= end) return;
                    index = *p++;
                    alpha = SpriteAlpha5(op & 31);
                    n = 1;
                } else {
                    if (end - p < 2) return;
                    index = p[0];
                    alpha = SpriteAlpha5(p[1]);
                    p += 2;
                    n = int(op & 31);
                }
                int a = x < x0 ? x0 : x, b = x + n > x1 ? x1 : x + n;
                if (a < b && alpha != 0) sink.Run(a, b - a, uint8_t(index), alpha);
                x += n;
                continue;
            }
        }
    }
}
