// Small helpers of the canvas's composition code (WCanvas.cpp, WCanvasLines.cpp,
// WCanvasMask.cpp): eight pixels at a time in 16-bit lanes (GCC and clang vector
// extensions; SSE2 on x86-64, NEON on ARM), eight shares or alphas in the bytes
// of a 64-bit word, and the group bits of a row. Not part of the engine's API.
#pragma once
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace canvasvec {

typedef uint16_t U16x8 __attribute__((vector_size(16)));
typedef int16_t I16x8 __attribute__((vector_size(16)));
typedef uint8_t U8x8 __attribute__((vector_size(8)));

inline uint64_t Load8(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void Store8(uint8_t* p, uint64_t v) { std::memcpy(p, &v, sizeof v); }

// The bits of groups g0..g1 (inclusive) that fall in word wi of a row's group bits.
inline uint64_t GroupsInWord(int wi, int g0, int g1) {
    uint64_t mask = ~uint64_t(0);
    if (wi == g0 >> 6) mask &= ~uint64_t(0) << (g0 & 63);
    if (wi == g1 >> 6 && (g1 & 63) != 63) mask &= (uint64_t(1) << ((g1 & 63) + 1)) - 1;
    return mask;
}

inline U16x8 Splat(unsigned v) { return U16x8{} + uint16_t(v); }
inline U16x8 LoadColours(const uint16_t* s) {
    U16x8 v;
    std::memcpy(&v, s, sizeof v);
    return v;
}
inline void StoreColours(uint16_t* p, U16x8 v) { std::memcpy(p, &v, sizeof v); }
// Eight bytes (lowest first) into lanes, and back.
inline U16x8 Widen(uint64_t bytes) {
    U8x8 b;
    std::memcpy(&b, &bytes, sizeof b);
    return __builtin_convertvector(b, U16x8);
}
inline uint64_t Narrow(U16x8 v) {
    const U8x8 b = __builtin_convertvector(v, U8x8);
    uint64_t out;
    std::memcpy(&out, &b, sizeof out);
    return out;
}
inline U16x8 LoadBytes(const uint8_t* s) { return Widen(Load8(s)); }
// m ? a : b, lane by lane (m all ones or zero, as a comparison gives it)
inline U16x8 Select(U16x8 m, U16x8 a, U16x8 b) { return (m & a) | (~m & b); }
inline U16x8 Select(I16x8 m, U16x8 a, U16x8 b) { return Select(U16x8(m), a, b); }
// v / 255 rounded in every lane (v up to 255 * 255): (v + 128) * 257 / 65536,
// as one multiplication keeping the high half where there is one.
inline U16x8 Div255x8(U16x8 v) {
#if defined(__SSE2__)
    return U16x8(_mm_mulhi_epu16(__m128i(v + 128), __m128i(Splat(257))));
#else
    v += 127;
    return (v + 1 + (v >> 8)) >> 8;
#endif
}
// The smaller of v and top in every lane (lanes below 32768).
inline U16x8 Min16(U16x8 v, unsigned top) {
#if defined(__SSE2__)
    return U16x8(_mm_min_epi16(__m128i(v), __m128i(Splat(top))));
#else
    return Select(I16x8(v) > I16x8(Splat(top)), Splat(top), v);
#endif
}

}  // namespace canvasvec
