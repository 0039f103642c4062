// Small helpers of the canvas's composition code (WCanvas.cpp, WCanvasLines.cpp,
// WCanvasMask.cpp): eight pixels at a time in 16-bit lanes (GCC and clang vector
// extensions; SSE2 on x86-64, NEON on ARM), eight shares or alphas in the bytes
// of a 64-bit word, the group bits of a row, and the pixel rule eight pixels at
// once (Blend8 and the group steps built on it). Not part of the engine's API.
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
#if defined(__SSE2__)
    // (the generic conversion takes a dozen instructions without SSE4.1)
    return U16x8(_mm_unpacklo_epi8(_mm_cvtsi64_si128(int64_t(bytes)), _mm_setzero_si128()));
#else
    U8x8 b;
    std::memcpy(&b, &bytes, sizeof b);
    return __builtin_convertvector(b, U16x8);
#endif
}
// Each lane's low byte.
inline uint64_t Narrow(U16x8 v) {
#if defined(__SSE2__)
    const __m128i low = _mm_and_si128(__m128i(v), _mm_set1_epi16(0xFF));
    return uint64_t(_mm_cvtsi128_si64(_mm_packus_epi16(low, low)));
#else
    const U8x8 b = __builtin_convertvector(v, U8x8);
    uint64_t out;
    std::memcpy(&out, &b, sizeof out);
    return out;
#endif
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

// Every byte of v 0 or 255: each byte is its top bit spread over the byte.
inline bool WholeOrNone(uint64_t v) { return v == ((v >> 7) & 0x0101010101010101ull) * 0xFF; }
// Lanes all ones where the byte of v (0 or 255) is 255.
inline U16x8 ByteMask(uint64_t v) {
    const U16x8 w = Widen(v);
    return w | (w << 8);
}

// Colours split into their channels, lane by lane.
struct Channels {
    U16x8 red, green, blue;
    explicit Channels(U16x8 c) : red(c >> 11), green((c >> 5) & 63), blue(c & 31) {}
};

// Eight open pixels (nothing drawn there yet this frame) under alphas a: each
// takes its alpha's share of its colour (never past the channel's top, so
// nothing saturates); an alpha of 0 leaves the pixel as it was.
inline void BlendOpen8(uint16_t* p, const Channels& c, U16x8 a) {
    const U16x8 out = (Div255x8(c.red * a) << 11) | (Div255x8(c.green * a) << 5) | Div255x8(c.blue * a);
    StoreColours(p, Select(I16x8(a) == I16x8(U16x8{}), LoadColours(p), out));
}

// Eight pixels with remaining shares r, the pixel rule lane by lane for the
// shares s (s <= r) of the colours: the share goes over nothing where the pixel
// is still open (r = 255), is added saturating where it is partly drawn, and a
// share of 0 leaves the pixel. Returns the new shares.
inline uint64_t BlendShares8(uint16_t* p, const Channels& c, U16x8 r, U16x8 s) {
    const U16x8 old = LoadColours(p);
    const U16x8 base = old & ~U16x8(I16x8(r) == I16x8(Splat(255)));  // fresh pixels count as empty
    const U16x8 red = Min16(Div255x8(c.red * s) + (base >> 11), 31);
    const U16x8 green = Min16(Div255x8(c.green * s) + ((base >> 5) & 63), 63);
    const U16x8 blue = Min16(Div255x8(c.blue * s) + (base & 31), 31);
    StoreColours(p, Select(I16x8(s) == I16x8(U16x8{}), old, (red << 11) | (green << 5) | blue));
    return Narrow(r - s);
}
// The same under alphas a with the shares `shares` (a byte each, lowest
// first): the share is a * r / 255.
inline uint64_t Blend8(uint16_t* p, const Channels& c, U16x8 a, uint64_t shares) {
    const U16x8 r = Widen(shares);
    return BlendShares8(p, c, r, Div255x8(a * r));
}
// Eight opaque colours under a group that is neither open nor covered: each
// pixel takes its whole remaining share of its colour (an alpha of 255 gives
// the share r * 255 / 255 = r, so no arithmetic on the shares), and the group
// ends covered.
inline void CoverMixed8(uint16_t* p, U16x8 c, uint64_t shares) {
    if (WholeOrNone(shares))
        StoreColours(p, Select(ByteMask(shares), c, LoadColours(p)));
    else
        BlendShares8(p, Channels(c), Widen(shares), Widen(shares));
}

// Eight pixels to compose.
struct Lanes {
    U16x8 c;      // colours
    U16x8 a;      // alphas 0..255 (0 leaves the pixel alone)
    uint64_t a8;  // the same alphas a byte each, lowest lane first
};

// Lanes of colours c and alphas a.
inline Lanes MakeLanes(U16x8 c, U16x8 a) { return {c, a, Narrow(a)}; }

// Eight open pixels (nothing drawn there yet this frame), alphas also as the
// bytes a8: whole-or-none alphas take the colours where whole, others their
// share (BlendOpen8); the rest stays open.
inline uint64_t ComposeOpen8(uint16_t* p, const Lanes& l, uint64_t a8) {
    if (WholeOrNone(a8))
        StoreColours(p, Select(ByteMask(a8), l.c, LoadColours(p)));
    else
        BlendOpen8(p, Channels(l.c), l.a);
    return ~a8;
}

// Eight pixels of a group that is not all open: alphas and shares that are all
// whole or none need no arithmetic (whole alphas over open pixels take the
// colours, the rest stays).
inline uint64_t ComposeMixed8(uint16_t* p, uint64_t shares, const Lanes& l) {
    if (WholeOrNone(l.a8) && WholeOrNone(shares)) {
        const uint64_t put = l.a8 & shares;
        if (put) StoreColours(p, Select(ByteMask(put), l.c, LoadColours(p)));
        return shares & ~l.a8;
    }
    return Blend8(p, Channels(l.c), l.a, shares);
}

// One group not covered, alphas l.a8 not all 0, its shares at r unless its bit
// is set in `ow` (open: the bit goes). Whole alphas over an open group are the
// colours. Returns true when the group ends covered (its bit set in `fw`).
[[gnu::always_inline]] inline bool ComposeGroup(uint16_t* p, uint8_t* r, const Lanes& l, uint64_t bit, uint64_t& ow,
                                                uint64_t& fw) {
    uint64_t shares;
    if (ow & bit) {
        ow &= ~bit;
        if (l.a8 == ~uint64_t(0)) {
            StoreColours(p, l.c);
            fw |= bit;
            return true;
        }
        shares = ComposeOpen8(p, l, l.a8);
    } else {
        shares = ComposeMixed8(p, Load8(r), l);
    }
    Store8(r, shares);
    if (shares != 0) return false;
    fw |= bit;
    return true;
}

}  // namespace canvasvec
