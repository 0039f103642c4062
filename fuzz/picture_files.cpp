// Arbitrary bytes as a picture file for WBitmap::Load (BMP, JPG, TGA, PNG) and
// WAlphaBitmap::LoadTGA: a broken file must fail cleanly and leave the bitmap
// empty; a loaded one must have the pixels (and alpha) its size says.
//
// Input: the file's content. Inputs whose header states more than a million
// pixels are skipped to keep each run quick (the size limits themselves are
// covered by the unit tests).
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "engine/WEngine.h"
#include "engine/WObject.h"

namespace {

const bool g_headless = [] {
    WEngine_SetHeadless(true);
    return true;
}();

constexpr uint64_t kMaxFuzzPixels = 1u << 20;

uint32_t Le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
uint32_t Le32(const uint8_t* p) { return Le16(p) | (Le16(p + 2) << 16); }
uint32_t Be16(const uint8_t* p) { return (uint32_t(p[0]) << 8) | p[1]; }
uint32_t Be32(const uint8_t* p) { return (Be16(p) << 16) | Be16(p + 2); }

bool Small(uint64_t w, uint64_t h) { return w * h <= kMaxFuzzPixels; }

// The picture size the header states stays small (unknown layouts pass).
bool StatesSmallSize(const uint8_t* b, size_t n) {
    if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
        if (Le32(b + 14) == 12) return Small(Le16(b + 18), Le16(b + 20));
        int64_t w = int32_t(Le32(b + 18)), h = int32_t(Le32(b + 22));
        return Small(uint64_t(w < 0 ? -w : w), uint64_t(h < 0 ? -h : h));
    }
    if (n >= 24 && std::memcmp(b, "\x89PNG\r\n\x1a\n", 8) == 0) return Small(Be32(b + 16), Be32(b + 20));
    if (n >= 4 && b[0] == 0xFF && b[1] == 0xD8) {
        // Every frame header found stays small.
        for (size_t i = 2; i + 9 <= n; ++i) {
            if (b[i] != 0xFF) continue;
            const uint8_t m = b[i + 1];
            if (m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC &&
                !Small(Be16(b + i + 7), Be16(b + i + 5)))
                return false;
        }
        return true;
    }
    if (n >= 18) return Small(Le16(b + 12), Le16(b + 14));
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 256 * 1024 || !StatesSmallSize(data, size)) return 0;

    WBitmap bitmap;
    if (bitmap.Load(data, size)) {
        if (!bitmap.IsValid()) __builtin_trap();
        // Touch the first and the last pixel.
        volatile uint16_t sink = bitmap.Row(0)[0];
        sink = bitmap.Row(bitmap.GetH() - 1)[bitmap.GetW() - 1];
        (void)sink;
    } else if (bitmap.IsValid() || bitmap.GetW() != 0 || bitmap.GetH() != 0) {
        __builtin_trap();
    }

    WAlphaBitmap alpha;
    if (alpha.LoadTGA(data, size)) {
        if (!alpha.IsValid() || !alpha.HasChannel()) __builtin_trap();
        volatile uint8_t sink = alpha.AlphaAt(0, 0);
        sink = alpha.ChannelLine(alpha.GetH() - 1)[alpha.GetW() - 1];
        sink = alpha.AlphaAt(alpha.GetW(), alpha.GetH());  // outside: 255
        (void)sink;
    } else if (alpha.IsValid()) {
        __builtin_trap();
    }
    return 0;
}
