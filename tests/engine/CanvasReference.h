// The canvas's front-to-back rule one pixel at a time, as WCanvas.h states it,
// and the check that a canvas holds what the rule gives, for the engine tests.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"

namespace canvasref {

constexpr uint16_t kRed = 0xF800, kGreen = 0x07E0, kBlue = 0x001F, kWhite = 0xFFFF, kGrey = 0x8410;

// A w x h bitmap of one colour.
inline WBitmap Solid(int w, int h, uint16_t c) {
    WBitmap b(w, h);
    b.Clear(c);
    return b;
}

// A small repeatable random source: `next(n)` gives a number below n.
struct Random {
    uint32_t seed;
    uint32_t operator()(uint32_t n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 8) % n;
    }
};

struct Reference {
    int w, h;
    std::vector<uint16_t> pix;
    std::vector<uint8_t> rem;
    Reference(int w_, int h_) : w(w_), h(h_), pix(size_t(w_) * size_t(h_), 0), rem(pix.size(), 255) {}
    // Colour c with alpha a (0..255) at (x, y), nothing outside the canvas.
    void Compose(int64_t x, int64_t y, uint16_t c, unsigned a) {
        if (x < 0 || y < 0 || x >= w || y >= h) return;
        const size_t i = size_t(y) * size_t(w) + size_t(x);
        const unsigned r = rem[i];
        const unsigned share = (a * r + 127) / 255;
        if (share == 0) return;
        const unsigned ch[3] = {unsigned(c >> 11) & 31, unsigned(c >> 5) & 63, unsigned(c) & 31};
        const unsigned old[3] = {unsigned(pix[i] >> 11) & 31, unsigned(pix[i] >> 5) & 63, unsigned(pix[i]) & 31};
        const unsigned top[3] = {31, 63, 31};
        unsigned out[3];
        for (int k = 0; k < 3; ++k) {
            const unsigned add = (ch[k] * share + 127) / 255;
            out[k] = r == 255 ? add : std::min(old[k] + add, top[k]);
        }
        pix[i] = uint16_t((out[0] << 11) | (out[1] << 5) | out[2]);
        rem[i] = uint8_t(r - share);
    }
    void Rect(int x, int y, int rw, int rh, uint16_t c, unsigned a) {
        for (int yy = y; yy < y + rh; ++yy)
            for (int xx = x; xx < x + rw; ++xx) Compose(xx, yy, c, a);
    }
    // A decoded sprite placed with its top-left corner at (x, y).
    void Sprite(const WSprite& s, int x, int y, unsigned user_alpha) {
        std::vector<uint16_t> p;
        std::vector<uint8_t> a;
        s.Decode(p, a);
        for (int yy = 0; yy < s.GetH(); ++yy)
            for (int xx = 0; xx < s.GetW(); ++xx) {
                size_t i = size_t(yy) * size_t(s.GetW()) + size_t(xx);
                if (a[i]) Compose(x + xx, y + yy, p[i], (a[i] * user_alpha + 127) / 255);
            }
    }
};

// Every pixel and share of the canvas is the reference's, and the blocks of
// 8 x 8 all covered are known so (sprites drawn later skip them).
inline void ExpectSame(const WCanvas& c, const Reference& ref) {
    const uint8_t* rem = c.Remaining();
    for (int y = 0; y < ref.h; ++y)
        for (int x = 0; x < ref.w; ++x) {
            const size_t i = size_t(y) * size_t(ref.w) + size_t(x);
            ASSERT_EQ(c.PixelAt(x, y), ref.pix[i]) << "pixel at " << x << "," << y;
            ASSERT_EQ(c.RemainingAt(x, y), ref.rem[i]) << "share at " << x << "," << y;
            ASSERT_EQ(rem[i], ref.rem[i]) << "stored share at " << x << "," << y;
        }
    for (int y = 0; y + 8 <= ref.h; y += 8)
        for (int x = 0; x + 8 <= ref.w; x += 8) {
            bool covered = true;
            for (int r = y; r < y + 8; ++r)
                for (int k = x; k < x + 8; ++k)
                    covered = covered && ref.rem[size_t(r) * size_t(ref.w) + size_t(k)] == 0;
            ASSERT_EQ(c.RectCovered(x, y, 8, 8), covered) << "band at " << x << "," << y;
        }
}

}  // namespace canvasref
