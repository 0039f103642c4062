// WCanvas::ComposeLines: a whole picture of decoded lines in one call. The
// same composition as the span primitives (see WCanvas.h), organised for
// pictures drawn over and over: per line the groups of 8 that are covered are
// skipped a word of group bits at a time, open groups inside the line's opaque
// stretch take its colours in straight copies, open groups take their share
// of translucent colours without share arithmetic, and the full arithmetic
// runs only on groups partly drawn already. On processors with AVX2 the groups
// left go sixteen pixels at a time where two neighbours both need work.
#include <algorithm>
#include <atomic>
#include <cstring>

#include "engine/CanvasVectors.h"
#include "engine/WCanvas.h"
#include "engine/WCanvasDefer.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define VD_LINES_WIDE 1
#endif

namespace {
using namespace canvasvec;

std::atomic<bool> g_plain{false};

// Group bit updates of one line, gathered for the words of its row.
struct Bits {
    uint64_t open, full;
    bool grew;  // a group became covered
};

// One group not covered, its colours at src and alphas at al, `one` its bit.
[[gnu::always_inline]] inline void Group8(uint16_t* p, uint8_t* r, const uint16_t* src, const uint8_t* al, unsigned ua,
                                          uint64_t one, Bits& b) {
    uint64_t a8 = Load8(al);
    if (!a8) return;
    U16x8 a = Widen(a8);
    if (ua != 255) {
        a = Div255x8(a * Splat(ua));
        a8 = Narrow(a);
        if (!a8) return;
    }
    if (ComposeGroup(p, r, Lanes{LoadColours(src), a, a8}, one, b.open, b.full)) b.grew = true;
}

#if defined(VD_LINES_WIDE)
// (inlined into LinesWide, which flattens its calls)
#define VD_WIDE __attribute__((target("avx2"))) inline
VD_WIDE __m256i Div255x16(__m256i v) {
    return _mm256_mulhi_epu16(_mm256_add_epi16(v, _mm256_set1_epi16(128)), _mm256_set1_epi16(257));
}
// The group bits of one half of a pair after it was composed to `shares`
// (open again where nothing was drawn), without branches on the shares.
VD_WIDE void Settle(uint64_t shares, uint64_t one, Bits& b) {
    const uint64_t full = shares == 0 ? one : 0;
    b.full |= full;
    b.open = (b.open & ~one) | (shares == ~uint64_t(0) ? one : 0);
    b.grew |= full != 0;
}
// Two neighbouring groups not covered (bits lo and hi), sixteen pixels at once:
// the same composition as Group8.
VD_WIDE void Pair16(uint16_t* p, uint8_t* r, const uint16_t* src, const uint8_t* al, unsigned ua, uint64_t lo,
                    uint64_t hi, Bits& b) {
    __m128i a8 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(al));
    if (_mm_testz_si128(a8, a8)) return;
    __m256i a = _mm256_cvtepu8_epi16(a8);
    if (ua != 255) {
        a = Div255x16(_mm256_mullo_epi16(a, _mm256_set1_epi16(short(ua))));
        a8 = _mm_packus_epi16(_mm256_castsi256_si128(a), _mm256_extracti128_si256(a, 1));
        if (_mm_testz_si128(a8, a8)) return;
    }
    const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(src));
    const __m128i ones = _mm_set1_epi8(-1);
    const bool open_lo = (b.open & lo) != 0, open_hi = (b.open & hi) != 0;
    const bool whole = _mm_testc_si128(a8, ones);
    if (open_lo && open_hi && whole) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), c);
        b.open &= ~(lo | hi);
        b.full |= lo | hi;
        b.grew = true;
        return;
    }
    const __m256i old = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i m5 = _mm256_set1_epi16(31), m6 = _mm256_set1_epi16(63);
    __m128i next;
    if (open_lo && open_hi) {
        // nothing drawn there yet: each pixel takes its alpha's share of its
        // colour (never past the channel's top), the rest stays open
        const __m256i red = Div255x16(_mm256_mullo_epi16(_mm256_srli_epi16(c, 11), a));
        const __m256i green = Div255x16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(c, 5), m6), a));
        const __m256i blue = Div255x16(_mm256_mullo_epi16(_mm256_and_si256(c, m5), a));
        const __m256i out =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, 11), _mm256_slli_epi16(green, 5)), blue);
        const __m256i none = _mm256_cmpeq_epi16(a, _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(out, old, none));
        next = _mm_xor_si128(a8, ones);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(r), next);
        Settle(uint64_t(_mm_cvtsi128_si64(next)), lo, b);
        Settle(uint64_t(_mm_extract_epi64(next, 1)), hi, b);
        return;
    }
    // the shares, 255 in an open group (its stored shares are not kept)
    const __m128i rs = _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(r)),
                                    _mm_set_epi64x(open_hi ? -1 : 0, open_lo ? -1 : 0));
    const __m128i zero = _mm_setzero_si128();
    const auto whole_or_none = [&](__m128i v) {
        return _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(v, zero), _mm_cmpeq_epi8(v, ones))) == 0xFFFF;
    };
    if (whole_or_none(a8) && whole_or_none(rs)) {
        const __m128i put = _mm_and_si128(a8, rs);
        if (!_mm_testz_si128(put, put)) {
            const __m256i m = _mm256_cvtepi8_epi16(put);  // 0xFF -> all ones
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(old, c, m));
        }
        next = _mm_andnot_si128(a8, rs);
    } else {
        const __m256i rv = _mm256_cvtepu8_epi16(rs);
        const __m256i s = Div255x16(_mm256_mullo_epi16(a, rv));
        const __m256i base = _mm256_andnot_si256(_mm256_cmpeq_epi16(rv, _mm256_set1_epi16(255)), old);
        const __m256i red = _mm256_min_epi16(
            _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_srli_epi16(c, 11), s)), _mm256_srli_epi16(base, 11)),
            m5);
        const __m256i green = _mm256_min_epi16(
            _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_and_si256(_mm256_srli_epi16(c, 5), m6), s)),
                             _mm256_and_si256(_mm256_srli_epi16(base, 5), m6)),
            m6);
        const __m256i blue = _mm256_min_epi16(
            _mm256_add_epi16(Div255x16(_mm256_mullo_epi16(_mm256_and_si256(c, m5), s)), _mm256_and_si256(base, m5)),
            m5);
        const __m256i out =
            _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi16(red, 11), _mm256_slli_epi16(green, 5)), blue);
        const __m256i none = _mm256_cmpeq_epi16(s, _mm256_setzero_si256());
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm256_blendv_epi8(out, old, none));
        const __m256i nr = _mm256_sub_epi16(rv, s);
        next = _mm_packus_epi16(_mm256_castsi256_si128(nr), _mm256_extracti128_si256(nr, 1));
    }
    _mm_storeu_si128(reinterpret_cast<__m128i*>(r), next);
    Settle(uint64_t(_mm_cvtsi128_si64(next)), lo, b);
    Settle(uint64_t(_mm_extract_epi64(next, 1)), hi, b);
}
VD_WIDE void CopyPair(uint16_t* d, const uint16_t* s) {
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s)));
}
#undef VD_WIDE
#endif

// n groups of colours from s to d. Runs are short (a line's width at most):
// plain vector moves, no call.
template <bool Wide>
[[gnu::always_inline]] inline void CopyGroups(uint16_t* d, const uint16_t* s, int n) {
#if defined(VD_LINES_WIDE)
    if constexpr (Wide) {
        int k = 0;
        for (; k + 2 <= n; k += 2) CopyPair(d + 8 * k, s + 8 * k);
        if (k < n) StoreColours(d + 8 * k, LoadColours(s + 8 * k));
        return;
    }
#endif
    for (int k = 0; k < n; ++k) {
        U16x8 v = LoadColours(s + 8 * k);
#if defined(VD_LINES_WIDE)
        __asm__("" : "+x"(v));  // kept as vector moves, not turned into a call
#endif
        StoreColours(d + 8 * k, v);
    }
}

// The canvas as the line loop sees it.
struct Target {
    uint16_t* pix;
    uint8_t* rem;
    uint64_t* full;
    uint64_t* open;
    uint8_t* band_stale;
    int w, row_words, grouped, bands;
    int lo, hi;  // the columns composed, on groups of 8 within the grouped ones
};

// Lines r0..r1 - 1 (their rows on the canvas) over the grouped columns.
template <bool Wide>
[[gnu::always_inline]] inline void LinesOn(const Target& t, int x, int y, const WCanvas::Line* lines, int r0, int r1,
                                           unsigned ua) {
    // canvas columns [a, b) of line r within the groups, empty when none
    const auto columns = [&](int r, int& a, int& b) {
        const WCanvas::Line& ln = lines[r];
        const int64_t lx = int64_t(x) + ln.offset;
        a = int(std::clamp<int64_t>(lx, t.lo, t.hi));
        b = int(std::clamp<int64_t>(lx + std::max(ln.length, 0), t.lo, t.hi));
        return a < b;
    };
    // No prefetching ahead: the next line often falls on covered groups, and
    // fetching its pixels all the same cost more than it saved.
    for (int r = r0; r < r1; ++r) {
        int a, b;
        if (!columns(r, a, b)) continue;
        const int cy = y + r;
        const size_t row = size_t(cy) * size_t(t.w);
        const WCanvas::Line& ln = lines[r];
        const int lx = int(int64_t(x) + ln.offset);  // within the int range as the line reaches the canvas
        // colour and alpha of canvas column k: src[k - lx], al[k - lx]
        const uint16_t* src = ln.pixels;
        const uint8_t* al = ln.alphas;
        uint16_t* P = t.pix + row;
        uint8_t* R = t.rem + row;
        uint64_t* F = t.full + size_t(cy) * size_t(t.row_words);
        uint64_t* O = t.open + size_t(cy) * size_t(t.row_words);
        // the groups wholly inside the opaque stretch: [gA, gB)
        int gA = 0, gB = 0;
        if (ua == 255 && ln.solid_from < ln.solid_to) {
            const int64_t sa = std::max<int64_t>(a, int64_t(lx) + ln.solid_from);
            const int64_t sb = std::min<int64_t>(b, int64_t(lx) + ln.solid_to);
            if (sa < sb) {
                gA = int((sa + 7) >> 3);
                gB = int(sb >> 3);
            }
        }
        const int g0 = a >> 3, g1 = (b - 1) >> 3;  // inclusive
        Bits bits{0, 0, false};
        for (int wi = g0 >> 6; wi <= g1 >> 6; ++wi) {
            bits.full = F[wi];
            uint64_t todo = ~bits.full & GroupsInWord(wi, g0, g1);
            if (!todo) continue;
            bits.open = O[wi];
            if (gA < gB && wi >= gA >> 6 && wi <= (gB - 1) >> 6) {
                uint64_t fill = todo & bits.open & GroupsInWord(wi, gA, gB - 1);
                if (fill) {
                    todo &= ~fill;
                    bits.open &= ~fill;
                    bits.full |= fill;
                    bits.grew = true;
                    do {
                        const int bit = __builtin_ctzll(fill);
                        const uint64_t rest = ~(fill >> bit);
                        const int run = rest ? __builtin_ctzll(rest) : 64 - bit;
                        const int gs = ((wi << 6) + bit) << 3;
                        CopyGroups<Wide>(P + gs, src + (gs - lx), run);
                        fill &= run + bit >= 64 ? 0 : ~uint64_t(0) << (run + bit);
                    } while (fill);
                }
            }
            while (todo) {
                const int bit = __builtin_ctzll(todo);
                todo &= todo - 1;
                const int gs = ((wi << 6) + bit) << 3;
                const uint64_t one = uint64_t(1) << bit;
#if defined(VD_LINES_WIDE)
                if constexpr (Wide) {
                    if (todo & (one << 1)) {  // the next group needs work too (no wrap: one << 1 is 0 at bit 63)
                        todo &= ~(one << 1);
                        Pair16(P + gs, R + gs, src + (gs - lx), al + (gs - lx), ua, one, one << 1, bits);
                        continue;
                    }
                }
#endif
                Group8(P + gs, R + gs, src + (gs - lx), al + (gs - lx), ua, one, bits);
            }
            F[wi] = bits.full;
            O[wi] = bits.open;
        }
        if (bits.grew && (cy >> 3) < t.bands) t.band_stale[cy >> 3] = 1;
    }
}

void LinesPlain(const Target& t, int x, int y, const WCanvas::Line* lines, int r0, int r1, unsigned ua) {
    LinesOn<false>(t, x, y, lines, r0, r1, ua);
}

#if defined(VD_LINES_WIDE)
__attribute__((target("avx2"), flatten)) void LinesWide(const Target& t, int x, int y, const WCanvas::Line* lines,
                                                        int r0, int r1, unsigned ua) {
    LinesOn<true>(t, x, y, lines, r0, r1, ua);
}
bool HasWide() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif
}  // namespace

void WCanvas::UsePlainVectors(bool plain) { g_plain.store(plain, std::memory_order_relaxed); }

void WCanvas::ComposeLines(int x, int y, const Line* lines, int count, unsigned alpha) {
    if (!IsValid() || !lines || count <= 0 || alpha == 0) return;
    alpha = std::min(alpha, 255u);
    BeginDraw();
    if (Deferring()) return DeferLines(x, y, lines, count, alpha);
    Touch();
    const WatchPicture picture(*this);
    const WatchRows watch(*this);
    if (Watcher* w = watch.Tell())
        for (int r = 0; r < count; ++r)
            w->Row(x + lines[r].offset, y + r, lines[r].length, lines[r].pixels, 0, lines[r].alphas, alpha, false);
    // (a replayed sprite is cut to a box whose columns lie on groups of 8)
    const Box cut = DrawCut();
    const int r0 = int(std::clamp<int64_t>(int64_t(std::max(cut.y0, 0)) - y, 0, count));
    const int r1 = int(std::clamp<int64_t>(int64_t(std::min(cut.y1, h_)) - y, 0, count));
    if (r0 >= r1) return;
    rem_whole_ = false;
    const int grouped = groups_ * 8;
    const int lo = std::clamp(cut.x0, 0, grouped), hi = std::clamp(cut.x1, lo, grouped);
    const Target t{pix_.data(), rem_.data(), full_.data(), open_.data(), band_stale_.data(),
                   w_,          row_words_,  grouped,      bands_,       lo,
                   hi};
#if defined(VD_LINES_WIDE)
    if (HasWide() && !g_plain.load(std::memory_order_relaxed))
        LinesWide(t, x, y, lines, r0, r1, alpha);
    else
        LinesPlain(t, x, y, lines, r0, r1, alpha);
#else
    LinesPlain(t, x, y, lines, r0, r1, alpha);
#endif
    const int past0 = std::clamp(cut.x0, grouped, w_), past1 = std::clamp(cut.x1, past0, w_);
    if (past0 == past1) return;
    // the columns past the groups, kept one by one
    for (int r = r0; r < r1; ++r) {
        const Line& ln = lines[r];
        const int64_t lx = int64_t(x) + ln.offset;
        const int a = int(std::clamp<int64_t>(lx, past0, past1));
        const int b = int(std::clamp<int64_t>(lx + std::max(ln.length, 0), past0, past1));
        if (a < b) ComposeAlpha(a, y + r, b - a, ln.pixels + (a - lx), ln.alphas + (a - lx), alpha);
    }
}
