#include "engine/WCanvas.h"

#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <type_traits>

#include "engine/CanvasVectors.h"
#include "engine/WBackend.h"
#include "engine/WCanvasCopy.h"
#include "engine/WCanvasDefer.h"
#include "engine/WObject.h"

namespace {
using namespace canvasvec;

constexpr int kMaxCanvasSide = 16384;
constexpr int kGroupShift = 3;  // groups of 8 pixels: one 64-bit word of shares
constexpr int kGroup = 1 << kGroupShift;
constexpr uint16_t kKey = 0xF81F;

// floor((v + 127) / 255), i.e. v / 255 rounded, for v up to 255 * 255, without
// a division.
inline unsigned Div255(unsigned v) {
    v += 127;
    return (v + 1 + (v >> 8)) >> 8;
}

// A byte count the compiler cannot see is a multiple of 16: a copy or fill of
// whole groups of 8 pixels stays a call to the library's vector routine
// instead of becoming an inline string move, which is slower at these sizes.
inline size_t Bytes(int pixels) {
    size_t bytes = size_t(pixels) * sizeof(uint16_t);
    __asm__("" : "+r"(bytes));
    return bytes;
}

// n pixels of colour c, sixteen bytes a store.
inline void Fill16(uint16_t* d, int n, uint16_t c) {
    if ((c >> 8) == (c & 0xFF)) {
        std::memset(d, c & 0xFF, Bytes(n));
        return;
    }
    struct Block {
        uint64_t a, b;
    };
    const uint64_t v = uint64_t(c) * 0x0001000100010001ull;
    const Block block{v, v};
    int k = 0;
    for (; k + 8 <= n; k += 8) std::memcpy(d + k, &block, sizeof block);
    for (; k < n; ++k) d[k] = c;
}

// The three channels of an RGB565 pixel in three 16-bit lanes (r, g, b from
// high to low), so that one multiplication scales all three.
inline uint64_t Spread(uint16_t c) {
    return (uint64_t(c >> 11) << 32) | (uint64_t((c >> 5) & 0x3F) << 16) | uint64_t(c & 0x1F);
}
inline uint16_t Pack(uint64_t v) {
    return uint16_t((uint32_t(v >> 32) << 11) | ((uint32_t(v >> 16) & 0x3F) << 5) | (uint32_t(v) & 0x1F));
}
constexpr uint64_t kLanes = 0x0000'00FF'00FF'00FFull;
constexpr uint64_t kMax565 = (uint64_t(31) << 32) | (uint64_t(63) << 16) | 31;

// Adds share/255 of colour c onto pixel p (taken as empty when `fresh`),
// channel by channel, rounded and saturating: Div255 in every lane at once.
inline uint16_t AddShare(uint16_t p, uint16_t c, unsigned share, bool fresh) {
    uint64_t v = Spread(c) * share + 0x0000'007F'007F'007Full;
    v = ((v + 0x0000'0001'0001'0001ull + ((v >> 8) & kLanes)) >> 8) & kLanes;
    if (fresh) return Pack(v);
    v += Spread(p);
    // lanes past their channel's top (rounding can add up to one too many)
    const uint64_t over = (v + (0x0000'7FFF'7FFF'7FFFull - kMax565)) & 0x0000'8000'8000'8000ull;
    if (over) {
        const uint64_t m = (over >> 15) * 0xFFFF;
        v = (v & ~m) | (kMax565 & m);
    }
    return Pack(v);
}

// Front-to-back composition of one pixel of colour c with alpha a (0..255)
// onto pixel p whose remaining share is r; returns the new remaining share.
inline unsigned Compose(uint16_t& p, unsigned r, uint16_t c, unsigned a) {
    if (r == 0 || a == 0) return r;
    unsigned share;
    if (a >= 255) {
        if (r == 255) {
            p = c;
            return 0;
        }
        share = r;
    } else {
        share = Div255(a * r);
        if (share == 0) return r;
    }
    p = AddShare(p, c, share, r == 255);
    return r - share;
}

inline U16x8 WithoutKey(U16x8 c, U16x8 a) { return Select(I16x8(c) == I16x8(Splat(kKey)), U16x8{}, a); }

// The sources of a span: the colour and alpha of its k-th pixel, and of eight
// pixels from the k-th on (Load8). `kOpaque` sources give alpha 255 everywhere,
// so open groups are simply filled (Fill).
template <bool Opaque>
struct RunSrc {
    static constexpr bool kOpaque = Opaque;
    static constexpr bool kOneColour = true;
    uint16_t c;
    unsigned a;
    uint16_t Colour(int) const { return c; }
    unsigned Alpha(int) const { return a; }
    Lanes Load8(int) const { return {Splat(c), Splat(a), uint64_t(a) * 0x0101010101010101ull}; }
    void Fill(uint16_t* d, int, int n) const { Fill16(d, n, c); }
    // What an open pixel becomes under the colour (alpha 1..254): the same
    // for every pixel, so runs of open groups take it without arithmetic.
    uint16_t OverOpen() const {
        uint16_t p[kGroup] = {};
        BlendOpen8(p, Channels(Splat(c)), Splat(a));
        return p[0];
    }
};

template <bool Opaque, bool Key>
struct CopySrc {
    static constexpr bool kOpaque = Opaque && !Key;
    static constexpr bool kOneColour = false;
    const uint16_t* s;
    unsigned a;
    uint16_t Colour(int k) const { return s[k]; }
    unsigned Alpha(int k) const { return Key && s[k] == kKey ? 0 : a; }
    Lanes Load8(int k) const {
        const U16x8 c = LoadColours(s + k);
        if (Key) return MakeLanes(c, WithoutKey(c, Splat(a)));
        return {c, Splat(a), uint64_t(a) * 0x0101010101010101ull};
    }
    void Fill(uint16_t* d, int k, int n) const { std::memcpy(d, s + k, Bytes(n)); }
};

template <bool Opaque, bool Key>
struct IndexedSrc {
    static constexpr bool kOpaque = Opaque && !Key;
    static constexpr bool kOneColour = false;
    const uint8_t* idx;
    const uint16_t* pal;
    unsigned a;
    uint16_t Colour(int k) const { return pal[idx[k]]; }
    unsigned Alpha(int k) const { return Key && pal[idx[k]] == kKey ? 0 : a; }
    Lanes Load8(int k) const {
        uint16_t c[kGroup];
        for (int i = 0; i < kGroup; ++i) c[i] = pal[idx[k + i]];
        const U16x8 v = LoadColours(c);
        if (Key) return MakeLanes(v, WithoutKey(v, Splat(a)));
        return {v, Splat(a), uint64_t(a) * 0x0101010101010101ull};
    }
    void Fill(uint16_t* d, int k, int n) const {
        for (int i = 0; i < n; ++i) d[i] = pal[idx[k + i]];
    }
};

template <bool Whole, bool Key>  // Whole: the alphas are taken as they are (a = 255)
struct AlphaSrc {
    static constexpr bool kOpaque = false;
    static constexpr bool kOneColour = false;
    const uint16_t* s;
    const uint8_t* alpha;
    unsigned a;
    uint16_t Colour(int k) const { return s[k]; }
    unsigned Alpha(int k) const {
        if (Key && s[k] == kKey) return 0;
        return Whole ? alpha[k] : Div255(alpha[k] * a);
    }
    Lanes Load8(int k) const {
        const U16x8 c = LoadColours(s + k);
        if (Whole && !Key) {
            uint64_t a8;
            std::memcpy(&a8, alpha + k, sizeof a8);
            return {c, LoadBytes(alpha + k), a8};
        }
        U16x8 al = LoadBytes(alpha + k);
        if (!Whole) al = Div255x8(al * Splat(a));
        return MakeLanes(c, Key ? WithoutKey(c, al) : al);
    }
    void Fill(uint16_t*, int, int) const {}
};

// What a glyph's coverage values 0..16 (the engine's coverage scale; larger
// values are looked up one by one) give over an open pixel: the alpha and the
// colour. Made again only when the colour, the alpha or the table changes, as
// text comes in runs of one colour.
struct Shade {
    static constexpr int kLevels = 17;
    uint16_t c = 0;
    unsigned a = 0;
    const uint8_t* lut = nullptr;
    uint8_t alpha[kLevels] = {};
    uint16_t colour[kLevels] = {};
    void Use(uint16_t pixel, unsigned user_alpha, const uint8_t* table) {
        if (pixel == c && user_alpha == a && table == lut) return;
        c = pixel;
        a = user_alpha;
        lut = table;
        for (int v = 0; v < kLevels; ++v) {
            unsigned av = a == 255 ? lut[v] : Div255(lut[v] * a);
            alpha[v] = uint8_t(av);
            colour[v] = AddShare(0, c, av, true);
        }
    }
};

// Glyph rows are short and mostly fall on open pixels: they are composed pixel
// by pixel, colours over open pixels (also those left open in a shared group)
// taken from the shade; pixels with nothing to draw are passed over.
struct CoverageSrc {
    const uint8_t* cov;
    const uint8_t* lut;
    uint16_t c;
    unsigned a;
    const Shade* shade;
    uint16_t Colour(int) const { return c; }
    unsigned Alpha(int k) const { return a == 255 ? lut[cov[k]] : Div255(lut[cov[k]] * a); }
    void Fill(uint16_t*, int, int) const {}
};

// `n` pixels of a source from its k-th on, into lanes `lane`.. of a group; the
// other lanes get alpha 0.
template <class Src>
Lanes LoadPart(const Src& src, int k, int lane, int n) {
    uint16_t c[kGroup] = {};
    uint8_t a[kGroup] = {};
    for (int i = 0; i < n; ++i) {
        c[lane + i] = src.Colour(k + i);
        a[lane + i] = uint8_t(src.Alpha(k + i));
    }
    return MakeLanes(LoadColours(c), LoadBytes(a));
}
}  // namespace

WCanvas::WCanvas() = default;

WCanvas::WCanvas(int w, int h) { Create(w, h); }

WCanvas::~WCanvas() = default;

bool WCanvas::Create(int w, int h) {
    Destroy();
    if (w <= 0 || h <= 0 || w > kMaxCanvasSide || h > kMaxCanvasSide) return false;
    // Both start as zero pages the system hands out untouched: the colours are
    // black, and the shares of grouped pixels are not read until written (an
    // open group's are given by its bit); OpenAll sets the ungrouped ones.
    pix_.Assign(size_t(w) * size_t(h));
    rem_.Assign(size_t(w) * size_t(h));
    w_ = w;
    h_ = h;
    groups_ = w >> kGroupShift;
    row_words_ = (groups_ + 63) / 64;
    valid_.assign(size_t(row_words_), ~uint64_t(0));
    if (groups_ % 64) valid_.back() = (uint64_t(1) << (groups_ % 64)) - 1;
    full_.assign(size_t(row_words_) * size_t(h), 0);
    bands_ = h >> kGroupShift;
    band_full_.assign(size_t(row_words_) * size_t(bands_), 0);
    band_stale_.assign(size_t(bands_), 0);
    open_.assign(size_t(row_words_) * size_t(h), 0);
    OpenAll();
    return true;
}

void WCanvas::Destroy() {
    Touch();
    recorded_whole_ = false;
    if (deferral_) deferral_->Forget();
    held_ = HeldCopy{};
    pix_.Free();
    rem_.Free();
    full_.clear();
    full_.shrink_to_fit();
    open_.clear();
    open_.shrink_to_fit();
    valid_.clear();
    band_full_.clear();
    band_stale_.clear();
    bands_ = 0;
    w_ = h_ = 0;
    groups_ = row_words_ = 0;
    pos_x_ = pos_y_ = 0;
    origin_x_ = origin_y_ = 0;
    source_done_.store(false, std::memory_order_relaxed);
}

// Every group open, no group covered; the pixels kept one by one at the end of
// each row get their shares back.
void WCanvas::OpenAll() {
    Touch();
    // opened by any other way than a frame's end, the groups may hold other pixels
    held_.state = HeldCopy::kNone;
    rem_whole_ = false;
    std::fill(band_full_.begin(), band_full_.end(), 0);
    std::fill(band_stale_.begin(), band_stale_.end(), 0);
    std::fill(full_.begin(), full_.end(), 0);
    for (int y = 0; y < h_; ++y) {
        std::copy(valid_.begin(), valid_.end(), open_.begin() + ptrdiff_t(y) * row_words_);
        int x0 = groups_ << kGroupShift;
        if (x0 < w_) std::memset(rem_.data() + size_t(y) * size_t(w_) + size_t(x0), 255, size_t(w_ - x0));
    }
}

// The one composition loop, group by group. Covered groups are skipped a word
// of group bits at a time. Open groups that an opaque source fills whole are
// written in one stretch without reading or writing shares; an open group whose
// eight alphas are all whole simply takes the colours; alphas and shares that
// are all whole or none need no arithmetic. Every other group is composed eight
// pixels at once (Blend8). Glyph rows, short and mostly over open pixels, go
// pixel by pixel with their colours from the shade; a group they draw nothing
// on stays as it was.
template <class Src>
void WCanvas::Span(int x, int y, int n, const Src& source) {
    const Src src = source;  // a local copy: its fields stay in registers
    bool grew = false;       // a group became covered: the band summary must be redone
    rem_whole_ = false;
    const auto [P, R, F, O] = RowAt(y);
    const int x0 = x, end = x + n;
    const int grouped_end = std::min(end, groups_ << kGroupShift);
    if constexpr (std::is_same_v<Src, CoverageSrc>) {
        const Shade& shade = *src.shade;
        while (x < grouped_end) {
            const int g = x >> kGroupShift, wi = g >> 6, bit = g & 63;
            const uint64_t fw = F[wi];
            if (fw >> bit & 1) {
                // this and the following covered groups of the word
                const uint64_t uncovered = ~fw >> bit;
                x = (g + (uncovered ? __builtin_ctzll(uncovered) : 64 - bit)) << kGroupShift;
                continue;
            }
            const int gs = g << kGroupShift;
            const int b = std::min(gs + kGroup, grouped_end);
            uint64_t shares;
            if (O[wi] >> bit & 1) {
                shares = ~uint64_t(0);
                for (int k = x; k < b; ++k) {
                    const unsigned v = src.cov[k - x0];
                    unsigned a;
                    if (v < unsigned(Shade::kLevels)) {
                        a = shade.alpha[v];
                        if (!a) continue;
                        P[k] = shade.colour[v];
                    } else {
                        a = src.Alpha(k - x0);
                        if (!a) continue;
                        P[k] = AddShare(0, src.c, a, true);
                    }
                    shares ^= uint64_t(a) << (8 * (k - gs));  // 255 - a
                }
                x = b;
                if (shares == ~uint64_t(0)) continue;  // nothing drawn: the group stays open
                O[wi] &= ~(uint64_t(1) << bit);
            } else {
                shares = Load8(R + gs);
                const uint64_t before = shares;
                for (int k = x; k < b; ++k) {
                    const unsigned v = src.cov[k - x0];
                    if (v == 0 && shade.alpha[0] == 0) continue;  // nothing drawn
                    const int sh = 8 * (k - gs);
                    const unsigned r = unsigned(shares >> sh) & 0xFF;
                    if (r == 255 && v < unsigned(Shade::kLevels)) {
                        // nothing drawn here yet: the shade's colour, no Compose
                        const unsigned a = shade.alpha[v];
                        if (!a) continue;
                        P[k] = shade.colour[v];
                        shares ^= uint64_t(a) << sh;  // 255 - a
                        continue;
                    }
                    const unsigned nr = Compose(P[k], r, src.c, src.Alpha(k - x0));
                    shares = (shares & ~(uint64_t(0xFF) << sh)) | (uint64_t(nr) << sh);
                }
                x = b;
                if (shares == before) continue;  // nothing drawn
            }
            Store8(R + gs, shares);
            if (shares == 0) {
                F[wi] |= uint64_t(1) << bit;
                grew = true;
            }
        }
    } else if (x0 < grouped_end) {
        const int g0 = x0 >> kGroupShift, g1 = (grouped_end - 1) >> kGroupShift;  // inclusive
        uint16_t over_open = 0;  // a translucent colour over an open pixel
        if constexpr (Src::kOneColour && !Src::kOpaque)
            if (n >= kGroup) over_open = src.OverOpen();  // (only whole groups take it)
        // the groups the span holds whole: wg0..wg1 (inclusive; none when wg0 > wg1)
        const int wg0 = (x0 + kGroup - 1) >> kGroupShift, wg1 = (grouped_end >> kGroupShift) - 1;
        for (int wi = g0 >> 6; wi <= g1 >> 6; ++wi) {
            uint64_t fw = F[wi], ow = O[wi];
            uint64_t todo = ~fw & GroupsInWord(wi, g0, g1);
            if constexpr (Src::kOpaque) {
                // Opaque colours cover every group they fill whole: the open ones
                // are filled in stretches, the partly drawn ones each take its
                // remaining share of its colours.
                const uint64_t whole =
                    wg0 <= wg1 && wi >= wg0 >> 6 && wi <= wg1 >> 6 ? todo & GroupsInWord(wi, wg0, wg1) : 0;
                // (left to right, as the memory lies)
                for (uint64_t left = whole; left;) {
                    const int bit = __builtin_ctzll(left);
                    const int gs = ((wi << 6) + bit) << kGroupShift;
                    if (ow >> bit & 1) {
                        const uint64_t rest = ~((left & ow) >> bit);
                        const int run = rest ? __builtin_ctzll(rest) : 64 - bit;
                        src.Fill(P + gs, gs - x0, run << kGroupShift);
                        left &= run + bit >= 64 ? 0 : ~uint64_t(0) << (run + bit);
                    } else {
                        CoverMixed8(P + gs, src.Load8(gs - x0).c, Load8(R + gs));
                        left &= left - 1;
                    }
                }
                ow &= ~whole;
                fw |= whole;
                todo &= ~whole;
                grew = grew || whole != 0;
            }
            while (todo) {
                const int bit = __builtin_ctzll(todo);
                const uint64_t one = uint64_t(1) << bit;
                const int gs = ((wi << 6) + bit) << kGroupShift;
                const int lo = std::max(x0, gs), hi = std::min(grouped_end, gs + kGroup);
                const bool whole = lo == gs && hi == gs + kGroup;
                if constexpr (!Src::kOpaque && Src::kOneColour) {
                    if ((ow & one) && whole) {
                        // the open groups from here that the span spans whole all
                        // take the same colour and keep the same share (255 - a)
                        const uint64_t closed = ~ow >> bit;
                        int run = closed ? __builtin_ctzll(closed) : 64 - bit;
                        run = std::min(run, (grouped_end - gs) >> kGroupShift);
                        Fill16(P + gs, run << kGroupShift, over_open);
                        std::memset(R + gs, int(255 - src.a), size_t(run) << kGroupShift);
                        const uint64_t mask = (run == 64 ? ~uint64_t(0) : (uint64_t(1) << run) - 1) << bit;
                        ow &= ~mask;
                        todo &= ~mask;
                        continue;
                    }
                }
                todo &= todo - 1;
                const Lanes l = whole ? src.Load8(gs - x0) : LoadPart(src, lo - x0, lo - gs, hi - lo);
                const uint64_t a8 = l.a8;
                if (a8 == 0) continue;  // nothing drawn here
                if (ComposeGroup(P + gs, R + gs, l, one, ow, fw)) grew = true;
            }
            F[wi] = fw;
            O[wi] = ow;
        }
    }
    for (x = std::max(x0, grouped_end); x < end; ++x)
        R[x] = uint8_t(Compose(P[x], R[x], src.Colour(x - x0), src.Alpha(x - x0)));
    if (grew && (y >> kGroupShift) < bands_) band_stale_[size_t(y >> kGroupShift)] = 1;
}

void WCanvas::ComposeRun(int x, int y, int n, uint16_t c, unsigned a) {
    if (n <= 0 || a == 0) return;
    if (Deferring()) return DeferSpan(x, y, n, nullptr, c, nullptr, a, false);
    Touch();
    const WatchRows watch(*this);
    if (Watcher* w = watch.Tell()) w->Row(x, y, n, nullptr, c, nullptr, a, false);
    if (a >= 255)
        Span(x, y, n, RunSrc<true>{c, 255});
    else
        Span(x, y, n, RunSrc<false>{c, a});
}

void WCanvas::ComposeCopy(int x, int y, int n, const uint16_t* src, unsigned a, bool key, uint64_t name) {
    if (n <= 0 || a == 0) return;
    if (Deferring()) return DeferSpan(x, y, n, src, 0, nullptr, a, key, name);
    Touch();
    const WatchRows watch(*this);
    if (Watcher* w = watch.Tell()) w->Row(x, y, n, src, 0, nullptr, a, key);
    if (a >= 255) {
        if (key)
            Span(x, y, n, CopySrc<true, true>{src, 255});
        else
            Span(x, y, n, CopySrc<true, false>{src, 255});
    } else {
        if (key)
            Span(x, y, n, CopySrc<false, true>{src, a});
        else
            Span(x, y, n, CopySrc<false, false>{src, a});
    }
}

void WCanvas::ComposeIndexed(int x, int y, int n, const uint8_t* idx, const uint16_t* pal, unsigned a, bool key) {
    if (n <= 0 || a == 0) return;
    if (Deferring()) {
        // kept as the colours the indexes give: they compose the same
        uint16_t colours[64];
        for (int k = 0; k < n; k += 64) {
            const int m = std::min(64, n - k);
            for (int i = 0; i < m; ++i) colours[i] = pal[idx[k + i]];
            DeferSpan(x + k, y, m, colours, 0, nullptr, a, key);
        }
        return;
    }
    Touch();
    const WatchRows watch(*this);
    if (Watcher* w = watch.Tell()) {
        uint16_t colours[64];
        for (int k = 0; k < n; k += 64) {
            const int m = std::min(64, n - k);
            for (int i = 0; i < m; ++i) colours[i] = pal[idx[k + i]];
            w->Row(x + k, y, m, colours, 0, nullptr, a, key);
        }
    }
    if (a >= 255) {
        if (key)
            Span(x, y, n, IndexedSrc<true, true>{idx, pal, 255});
        else
            Span(x, y, n, IndexedSrc<true, false>{idx, pal, 255});
    } else {
        if (key)
            Span(x, y, n, IndexedSrc<false, true>{idx, pal, a});
        else
            Span(x, y, n, IndexedSrc<false, false>{idx, pal, a});
    }
}

// Colours with their own alphas, times `a`, from the start of a group on (the
// sprite lines come this way): the groups not yet covered, a word of group bits
// at a time, the cheap cases first.
void WCanvas::ComposeLine(int x, int y, int n, const uint16_t* src, const uint8_t* alpha, unsigned a) {
    bool grew = false;
    rem_whole_ = false;
    const auto [P, R, F, O] = RowAt(y);
    const int grouped_end = std::min(x + n, groups_ << kGroupShift);
    const int whole_end = x + std::max(0, (grouped_end - x) & ~(kGroup - 1));  // end of the whole groups
    if (x < whole_end) {
        const int g0 = x >> kGroupShift, g1 = (whole_end >> kGroupShift) - 1;  // inclusive
        for (int wi = g0 >> 6; wi <= g1 >> 6; ++wi) {
            uint64_t fw = F[wi], ow = O[wi];
            uint64_t todo = ~fw & GroupsInWord(wi, g0, g1);
            while (todo) {
                const int bit = __builtin_ctzll(todo);
                todo &= todo - 1;
                const int k = ((wi << 6) + bit) << kGroupShift;
                const uint64_t a8 = Load8(alpha + (k - x));
                if (a8 == 0) continue;  // nothing drawn here
                Lanes l{LoadColours(src + (k - x)), LoadBytes(alpha + (k - x)), a8};
                if (a != 255) {
                    l.a = Div255x8(l.a * Splat(a));
                    l.a8 = Narrow(l.a);
                    if (l.a8 == 0) continue;
                }
                if (ComposeGroup(P + k, R + k, l, uint64_t(1) << bit, ow, fw)) grew = true;
            }
            F[wi] = fw;
            O[wi] = ow;
        }
    }
    if (grew && (y >> kGroupShift) < bands_) band_stale_[size_t(y >> kGroupShift)] = 1;
    const int k = whole_end;
    if (k < x + n) {
        if (a == 255)
            Span(k, y, x + n - k, AlphaSrc<true, false>{src + (k - x), alpha + (k - x), 255});
        else
            Span(k, y, x + n - k, AlphaSrc<false, false>{src + (k - x), alpha + (k - x), a});
    }
}

void WCanvas::ComposeAlpha(int x, int y, int n, const uint16_t* src, const uint8_t* alpha, unsigned a, bool key,
                           uint64_t name) {
    if (n > 0 && a != 0 && Deferring()) return DeferSpan(x, y, n, src, 0, alpha, a, key, name);
    Touch();
    if (n <= 0 || a == 0) return;
    if (g_replayCut.canvas == this) {
        // (a replayed sprite cut to a box: only its part of the row)
        const Box& cut = g_replayCut.box;
        if (y < cut.y0 || y >= cut.y1) return;
        const int x0 = std::max(x, cut.x0), x1 = int(std::min<int64_t>(int64_t(x) + n, cut.x1));
        if (x0 >= x1) return;
        src += x0 - x;
        alpha += x0 - x;
        n = x1 - x0;
        x = x0;
    }
    const WatchRows watch(*this);
    if (Watcher* w = watch.Tell()) w->Row(x, y, n, src, 0, alpha, a, key);
    a = std::min(a, 255u);
    if (!key && (x & (kGroup - 1)) == 0) {
        ComposeLine(x, y, n, src, alpha, a);
        return;
    }
    if (a == 255) {
        if (key)
            Span(x, y, n, AlphaSrc<true, true>{src, alpha, 255});
        else
            Span(x, y, n, AlphaSrc<true, false>{src, alpha, 255});
    } else {
        if (key)
            Span(x, y, n, AlphaSrc<false, true>{src, alpha, a});
        else
            Span(x, y, n, AlphaSrc<false, false>{src, alpha, a});
    }
}

void WCanvas::ComposeCoverage(int x, int y, int n, const uint8_t* coverage, const uint8_t* lut, uint16_t c,
                              unsigned a) {
    ComposeCoverage(x, y, n, 1, n, coverage, lut, c, a);
}

void WCanvas::ComposeCoverage(int x, int y, int w, int h, int stride, const uint8_t* coverage, const uint8_t* lut,
                              uint16_t c, unsigned a) {
    if (w <= 0 || h <= 0 || a == 0) return;
    if (Deferring()) return DeferCoverage(x, y, w, h, stride, coverage, lut, c, a);
    Touch();
    const WatchPicture picture(*this);
    const WatchRows watch(*this);
    if (Watcher* t = watch.Tell()) {
        uint8_t alphas[64];
        for (int r = 0; r < h; ++r)
            for (int k = 0; k < w; k += 64) {
                const int m = std::min(64, w - k);
                for (int i = 0; i < m; ++i) alphas[i] = lut[coverage[r * stride + k + i]];
                t->Row(x + k, y + r, m, nullptr, c, alphas, a, false);
            }
    }
    static thread_local Shade shade;
    a = std::min(a, 255u);
    shade.Use(c, a, lut);
    CoverageSrc src{coverage, lut, c, a, &shade};
    for (int r = 0; r < h; ++r, src.cov += stride) Span(x, y + r, w, src);
}

// GroupsSet over more than one word: groups g0..g1 (inclusive).
bool WCanvas::ManyGroupsSet(const uint64_t* words, int g0, int g1) {
    for (int w = g0 >> 6; w <= g1 >> 6; ++w) {
        const uint64_t mask = GroupsInWord(w, g0, g1);
        if ((words[w] & mask) != mask) return false;
    }
    return true;
}

bool WCanvas::SpanCovered(int x, int y, int n) const {
    if (n <= 0) return true;
    if (x + n > (groups_ << kGroupShift)) return false;
    return GroupsSet(full_.data() + size_t(y) * size_t(row_words_), x, n);
}

// Bands of 8 rows keep the groups covered on all their rows. Covered groups stay
// covered for the rest of the frame, so a summary made earlier is never wrong,
// only short; it is made again when a row of the band gained a covered group.
bool WCanvas::RectCovered(int x, int y, int w, int h) const {
    if (w <= 0 || h <= 0) return true;
    if (x + w > (groups_ << kGroupShift)) return false;
    for (int row = y; row < y + h;) {
        const int band = row >> kGroupShift;
        if (band < bands_) {
            uint64_t* B = band_full_.data() + size_t(band) * size_t(row_words_);
            if (band_stale_[size_t(band)]) {
                const uint64_t* F = full_.data() + size_t(band << kGroupShift) * size_t(row_words_);
                for (int k = 0; k < row_words_; ++k) {
                    uint64_t all = F[k];
                    for (int r = 1; r < kGroup; ++r) all &= F[size_t(r) * size_t(row_words_) + size_t(k)];
                    B[k] = all;
                }
                band_stale_[size_t(band)] = 0;
            }
            if (GroupsSet(B, x, w)) {
                row = (band + 1) << kGroupShift;
                continue;
            }
        }
        if (!SpanCovered(x, row, w)) return false;
        ++row;
    }
    return true;
}

void WCanvas::Draw(const WObject& obj, int mode) {
    if (!IsValid() || !obj.IsValid()) return;
    if (Deferring()) return DeferObject(obj, mode);
    BeginDraw();
    const WatchPicture picture(*this);
    obj.DrawFunc(*this, pos_x_, pos_y_, mode);
}

void WCanvas::DrawEx(const WObject& obj, int mode) { Draw(obj, mode); }

void WCanvas::Draw(const WCanvas& src, int mode, int src_alpha) {
    if (&src == this || !IsValid() || !src.IsValid()) return;
    if (Deferring()) return DeferCanvas(src, mode, src_alpha);
    BeginDraw();
    const WatchPicture picture(*this);
    src.source_done_.store(true, std::memory_order_relaxed);
    if (mode == 0 && !watcher_ && !replaying_) return DrawCanvasHeld(src);
    DrawCanvasIn(src, mode, src_alpha, Box{0, 0, w_, h_});
}

void WCanvas::DrawCanvasHeld(const WCanvas& src) {
    const int x0 = std::max(pos_x_, 0), y0 = std::max(pos_y_, 0);
    const int x1 = int(std::min<int64_t>(int64_t(pos_x_) + src.w_, w_));
    const int y1 = int(std::min<int64_t>(int64_t(pos_y_) + src.h_, h_));
    const size_t words = size_t(row_words_) * size_t(h_);
    const bool reuse = held_.state == HeldCopy::kCleared && held_.src == &src && held_.version == src.Version() &&
                       held_.x == pos_x_ && held_.y == pos_y_ && held_.groups.size() == words;
    held_.state = HeldCopy::kNone;
    if (x0 >= x1 || y0 >= y1) return;
    if (!reuse) held_.groups.assign(words, 0);
    // the groups wholly inside the columns drawn: [g0, g1)
    const int g0 = std::min((x0 + kGroup - 1) >> kGroupShift, groups_), g1 = std::min(x1 >> kGroupShift, groups_);
    held_.range.resize(size_t(row_words_));
    for (int k = 0; k < row_words_; ++k) {
        const int a = std::max(g0, k << 6), b = std::min(g1, (k + 1) << 6);
        held_.range[size_t(k)] = a >= b ? 0 : (b - a == 64 ? ~uint64_t(0) : ((uint64_t(1) << (b - a)) - 1) << (a & 63));
    }
    // While the check of the composition is on, the groups taken as holding
    // the source's pixels are compared with them: a frame composed directly
    // differs from a whole recompose only there.
    const bool check = reuse && WCanvasWholeCheckOn();
    bool differed = false;
    for (int y = y0; y < y1; ++y) {
        const uint16_t* s = src.pix_.data() + size_t(y - pos_y_) * size_t(src.w_) + size_t(x0 - pos_x_);
        if (check && !differed) {
            const RowData row = RowAt(y);
            const uint64_t* H = held_.groups.data() + size_t(y) * size_t(row_words_);
            for (int k = 0; k < row_words_ && !differed; ++k)
                for (uint64_t kept = row.open[k] & H[k] & held_.range[size_t(k)]; kept && !differed; kept &= kept - 1) {
                    const int gx = ((k << 6) + __builtin_ctzll(kept)) << kGroupShift;
                    for (int i = 0; i < kGroup && !differed; ++i) {
                        if (row.pix[gx + i] == s[gx + i - x0]) continue;
                        differed = true;
                        ++whole_check_.differing;
                        whole_check_.x = gx + i;
                        whole_check_.y = y;
                        whole_check_.ours = row.pix[gx + i];
                        whole_check_.whole = s[gx + i - x0];
                    }
                }
        }
        HoldRow(y, held_.range.data(), reuse);
        ComposeCopy(x0, y, x1 - x0, s, 255);
    }
    Touch();
    rem_whole_ = false;
    held_.state = HeldCopy::kDrawn;
    held_.src = &src;
    held_.version = src.Version();
    held_.x = pos_x_;
    held_.y = pos_y_;
}

void WCanvas::HoldRow(int y, const uint64_t* groups, bool reuse) {
    const RowData row = RowAt(y);
    uint64_t* H = held_.groups.data() + size_t(y) * size_t(row_words_);
    bool grew = false;
    for (int k = 0; k < row_words_; ++k) {
        const uint64_t m = groups[k];
        if (!m) continue;
        const uint64_t open = row.open[k] & m;
        if (reuse) {
            const uint64_t kept = open & H[k];
            row.full[k] |= kept;
            row.open[k] &= ~kept;
            grew = grew || kept;
        }
        H[k] = (H[k] & ~m) | open;  // each open group takes the source's pixels whole
    }
    if (grew && (y >> kGroupShift) < bands_) band_stale_[size_t(y >> kGroupShift)] = 1;
}

void WCanvas::DrawCanvasIn(const WCanvas& src, int mode, int src_alpha, const Box& clip) {
    const int x0 = std::max({pos_x_, clip.x0, 0}), y0 = std::max({pos_y_, clip.y0, 0});
    const int x1 = int(std::min<int64_t>({int64_t(pos_x_) + src.w_, clip.x1, w_}));
    const int y1 = int(std::min<int64_t>({int64_t(pos_y_) + src.h_, clip.y1, h_}));
    if (x0 >= x1 || y0 >= y1) return;
    unsigned a = 255;
    if (mode == 3) a = unsigned(std::clamp(src_alpha, 0, 255));
    if (a == 0) return;
    const int n = x1 - x0;
    for (int y = y0; y < y1; ++y) {
        const uint16_t* s = src.pix_.data() + size_t(y - pos_y_) * size_t(src.w_) + size_t(x0 - pos_x_);
        ComposeCopy(x0, y, n, s, a);
    }
}

void WCanvas::SetOvlRect(int w, int h) {
    if (!IsValid()) return;
    BeginDraw();
    int x0 = std::max(pos_x_, 0), y0 = std::max(pos_y_, 0);
    int x1 = int(std::min<int64_t>(int64_t(pos_x_) + w, w_));
    int y1 = int(std::min<int64_t>(int64_t(pos_y_) + h, h_));
    if (x0 >= x1 || y0 >= y1) return;
    if (Deferring()) return DeferRect(kDeferOvl, x0, y0, x1, y1);
    const WatchPicture picture(*this);
    // Opaque black composes exactly as a cover does: a pixel with nothing drawn
    // turns black, a partly drawn one keeps what it has, its open share black.
    for (int y = y0; y < y1; ++y) ComposeRun(x0, y, x1 - x0, 0, 255);
}

void WCanvas::CoverOutside(int x, int y, int w, int h) {
    if (!IsValid()) return;
    if (Deferring())
        return DeferRect(kDeferCover, x, y, int(std::min<int64_t>(int64_t(x) + std::max(w, 0), INT32_MAX)),
                         int(std::min<int64_t>(int64_t(y) + std::max(h, 0), INT32_MAX)));
    BeginDraw();
    Touch();
    rem_whole_ = false;
    // Groups wholly left of the rectangle end at or before x; those wholly right
    // of it start at or after x + w.
    const int64_t right = int64_t(x) + std::max(w, 0), bottom = int64_t(y) + std::max(h, 0);
    const int left_end = int(std::clamp<int64_t>(int64_t(x) >> kGroupShift, 0, groups_));
    const int right_from = int(std::clamp<int64_t>((right + kGroup - 1) >> kGroupShift, 0, groups_));
    const auto cover = [&](uint64_t* F, uint64_t* O, int g0, int g1) {  // groups g0..g1 - 1
        for (int g = g0; g < g1;) {
            const int wi = g >> 6, lo = g & 63, n = std::min(64 - lo, g1 - g);
            const uint64_t mask = (n == 64 ? ~uint64_t(0) : (uint64_t(1) << n) - 1) << lo;
            F[wi] |= mask;
            O[wi] &= ~mask;
            g += n;
        }
    };
    for (int row = 0; row < h_; ++row) {
        const auto [P, R, F, O] = RowAt(row);
        if (row < y || row >= bottom || w <= 0) {
            cover(F, O, 0, groups_);
        } else {
            cover(F, O, 0, std::min(left_end, right_from));
            cover(F, O, std::max(right_from, left_end), groups_);
        }
        if ((row >> kGroupShift) < bands_) band_stale_[size_t(row >> kGroupShift)] = 1;
    }
}

void WCanvas::CoverUnpresented() { CoverOutside(origin_x_, origin_y_, kGameAreaW, kGameAreaH); }

void WCanvas::Clear(uint16_t pixel) {
    source_done_.store(false, std::memory_order_relaxed);
    if (!IsValid()) return;
    if (watcher_) watcher_->Cleared(pixel);
    if (defer_) return ComposeRecorded(pixel);  // (which keeps the held copy's record)
    const HeldCopy::State held = held_.state;
    FillUncovered(pixel);
    OpenAll();
    held_.state = held == HeldCopy::kDrawn ? HeldCopy::kCleared : HeldCopy::kNone;
}

// Whatever is still uncovered takes `pixel`.
void WCanvas::FillUncovered(uint16_t pixel) {
    for (int y = 0; y < h_; ++y) {
        uint16_t* P = pix_.data() + size_t(y) * size_t(w_);
        uint8_t* R = rem_.data() + size_t(y) * size_t(w_);
        const uint64_t* F = full_.data() + size_t(y) * size_t(row_words_);
        const uint64_t* O = open_.data() + size_t(y) * size_t(row_words_);
        for (int w = 0; w < row_words_; ++w) {
            // open groups take the colour; mixed ones add it in their open share
            const uint64_t ow = O[w];
            uint64_t todo = valid_[size_t(w)] & ~F[w];
            while (todo) {
                const int bit = __builtin_ctzll(todo);
                uint16_t* p = P + (((w << 6) + bit) << kGroupShift);
                if (ow >> bit & 1) {
                    const uint64_t closed = ~ow >> bit;
                    const int run = closed ? __builtin_ctzll(closed) : 64 - bit;
                    Fill16(p, run << kGroupShift, pixel);
                    todo &= ~((run == 64 ? ~uint64_t(0) : (uint64_t(1) << run) - 1) << bit);
                    continue;
                }
                todo &= todo - 1;
                const uint8_t* r = R + (((w << 6) + bit) << kGroupShift);
                for (int k = 0; k < kGroup; ++k) {
                    unsigned share = r[k];
                    if (share == 255)
                        p[k] = pixel;
                    else if (share != 0 && pixel != 0)
                        p[k] = AddShare(p[k], pixel, share, false);
                }
            }
        }
        for (int x = groups_ << kGroupShift; x < w_; ++x) {
            unsigned share = R[x];
            if (share == 255)
                P[x] = pixel;
            else if (share != 0 && pixel != 0)
                P[x] = AddShare(P[x], pixel, share, false);
        }
    }
}

bool WCanvas::ReleaseShares() {
    if (!IsValid()) return false;
    // Open groups keep no shares; the columns past the groups keep theirs.
    const int x0 = groups_ << kGroupShift;
    for (int y = 0; y < h_; ++y) {
        const uint64_t* O = open_.data() + size_t(y) * size_t(row_words_);
        if (!std::equal(valid_.begin(), valid_.end(), O)) return false;
        const uint8_t* R = rem_.data() + size_t(y) * size_t(w_);
        if (!std::all_of(R + x0, R + w_, [](uint8_t r) { return r == 255; })) return false;
    }
    rem_.Assign(size_t(w_) * size_t(h_));
    OpenAll();
    return true;
}

void WCanvas::Reset(int) {
    source_done_.store(false, std::memory_order_relaxed);
    if (deferral_ && !replaying_ && deferral_->Recorded()) {
        // the draws so far are the frame's: composed whole, as they came
        ReplayAll();
        recorded_whole_ = false;
    }
    OpenAll();
}

void WCanvas::Blit2DC(HDC) {
    if (!IsValid()) return;
    // The check's copy of the process ends at its frame's end, before any
    // present: one that comes this far shows nothing and ends (see WCanvasCopy.h).
    if (wcanvas_copy::InCopy()) _exit(3);
    WPresentRegion(*this, origin_x_, origin_y_);
}

const uint8_t* WCanvas::Remaining() const {
    if (rem_whole_) return rem_.data();
    rem_whole_ = true;
    for (int y = 0; y < h_; ++y) {
        const uint64_t* O = open_.data() + size_t(y) * size_t(row_words_);
        const uint64_t* F = full_.data() + size_t(y) * size_t(row_words_);
        uint8_t* R = rem_.data() + size_t(y) * size_t(w_);
        for (int w = 0; w < row_words_; ++w) {
            for (uint64_t todo = O[w] | F[w]; todo; todo &= todo - 1) {
                int bit = __builtin_ctzll(todo);
                Store8(R + (((w << 6) + bit) << kGroupShift), (O[w] >> bit & 1) ? ~uint64_t(0) : 0);
            }
        }
    }
    return rem_.data();
}

uint16_t WCanvas::PixelAt(int x, int y) const {
    if (unsigned(x) >= unsigned(w_) || unsigned(y) >= unsigned(h_)) return 0;
    return pix_[size_t(y) * size_t(w_) + size_t(x)];
}

uint8_t WCanvas::RemainingAt(int x, int y) const {
    if (unsigned(x) >= unsigned(w_) || unsigned(y) >= unsigned(h_)) return 0;
    int g = x >> kGroupShift;
    if (g < groups_) {
        size_t wi = size_t(y) * size_t(row_words_) + size_t(g >> 6);
        if (open_[wi] >> (g & 63) & 1) return 255;
        if (full_[wi] >> (g & 63) & 1) return 0;
    }
    return rem_[size_t(y) * size_t(w_) + size_t(x)];
}

void WCanvas::Plot(int x, int y, uint16_t c, unsigned a) {
    if (unsigned(x) >= unsigned(w_) || unsigned(y) >= unsigned(h_)) return;
    ComposeRun(x, y, 1, c, a);
}

void WCanvas::FillSpan(int x, int y, int n, uint16_t c) {
    if (unsigned(y) >= unsigned(h_) || n <= 0) return;
    BeginDraw();
    int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + n, w_));
    if (x0 >= x1) return;
    ComposeRun(x0, y, x1 - x0, c, 255);
}

void WCanvas::CopySpan(int x, int y, int n, const uint16_t* src) {
    if (unsigned(y) >= unsigned(h_) || n <= 0 || !src) return;
    BeginDraw();
    int x0 = std::max(x, 0), x1 = int(std::min<int64_t>(int64_t(x) + n, w_));
    if (x0 >= x1) return;
    ComposeCopy(x0, y, x1 - x0, src + (x0 - x), 255);
}
