// One colour composed under a block of alphas (glyphs): the rows are read a
// group of 8 pixels at a time straight from the block, which is padded with
// zeros so that a group may start before a row's first alpha or end past its
// last one. Covered groups are skipped by their bit; open groups take their
// share of the colour without reading shares; mixed groups do the share
// arithmetic eight pixels at once. The rules are those of WCanvas.h.
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

#include "engine/CanvasVectors.h"
#include "engine/WCanvas.h"

namespace {
using namespace canvasvec;

constexpr int kShift = 3;  // groups of 8 pixels, as the canvas keeps them

// 0xFF in every byte of v that is not 0, 0 in the others.
inline uint64_t NonZeroBytes(uint64_t v) {
    constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full, kTop = 0x8080808080808080ull;
    const uint64_t top = (((v & kLow7) + kLow7) | v) & kTop;
    return (top >> 7) * 0xFF;
}

// Eight pixels with remaining shares `shares` under alphas `al` (also as the
// bytes a8) take the colour `paint` (Blend8). Returns the new shares.
inline uint64_t OverShares(uint16_t* p, uint64_t shares, const Channels& paint, U16x8 al, uint64_t a8) {
    // Most often the pixels drawn have nothing yet (a glyph next to the one
    // before it in the group): no shares to weigh, 255 - a is left.
    const uint64_t drawn = NonZeroBytes(a8);
    if ((shares & drawn) == drawn) {
        BlendOpen8(p, paint, al);
        return shares ^ a8;
    }
    return Blend8(p, paint, al, shares);
}
}  // namespace

void WCanvas::ComposeMask(int x, int y, int w, int h, const MaskBlock& mask, uint16_t c, unsigned a) {
    if (!IsValid() || w <= 0 || h <= 0 || a == 0 || !mask.alpha) return;
    a = std::min(a, 255u);
    const int cx0 = std::max(x, 0), cy0 = std::max(y, 0);
    const int cx1 = int(std::min<int64_t>(int64_t(x) + w, w_)), cy1 = int(std::min<int64_t>(int64_t(y) + h, h_));
    if (cx0 >= cx1 || cy0 >= cy1) return;
    BeginDraw();
    if (Deferring()) return DeferMask(x, y, w, h, mask, c, a);
    Touch();
    const WatchPicture picture(*this);
    const WatchRows watch(*this);
    if (Watcher* t = watch.Tell())
        for (int r = 0; r < h; ++r) t->Row(x, y + r, w, nullptr, c, mask.alpha + ptrdiff_t(r) * mask.stride, a, false);
    rem_whole_ = false;
    const Channels paint(Splat(c));
    const U16x8 scale = Splat(a);
    // Groups g0..g1 hold the columns cx0..gend - 1; a group's first column lies at
    // most 7 before x, and its last at most 7 past the block: the padding.
    const int gend = std::min(cx1, groups_ << kShift);
    const int g0 = cx0 >> kShift, g1 = cx0 < gend ? (gend - 1) >> kShift : g0 - 1;
    // Group by group, down its rows: a glyph spans one or two groups a row, so
    // what is the same for all of a group's rows (its bit, its word, its
    // column) is found once. The groups' pixels are apart, so the order of
    // the groups and rows changes nothing drawn. The sizes are held apart from
    // the canvas: the stores through the rows' bytes could change them for all
    // the compiler knows.
    const ptrdiff_t stride = mask.stride, width = w_, words = row_words_;
    const int rows = cy1 - cy0, band_end = bands_;
    const uint8_t* const first = mask.alpha + ptrdiff_t(cy0 - y) * stride;  // column k at first[k - x]
    const RowData top = RowAt(cy0);
    uint8_t* const stale = band_stale_.data();
    const auto compose = [&](auto whole) {
        for (int g = g0; g <= g1; ++g) {
            const uint64_t bit = uint64_t(1) << (g & 63);
            const int gs = g << kShift;
            const uint8_t* line = first + (gs - ptrdiff_t(x));
            uint16_t* P = top.pix + gs;
            uint8_t* R = top.rem + gs;
            uint64_t* F = top.full + (g >> 6);
            uint64_t* O = top.open + (g >> 6);
            for (int i = 0; i < rows; ++i, line += stride, P += width, R += width, F += words, O += words) {
                if (*F & bit) continue;
                uint64_t a8 = Load8(line);
                if (a8 == 0) continue;
                U16x8 al = Widen(a8);
                if constexpr (!decltype(whole)::value) {
                    al = Div255x8(al * scale);
                    a8 = Narrow(al);
                    if (a8 == 0) continue;
                }
                uint64_t shares;
                if (*O & bit) {
                    *O &= ~bit;
                    // nothing drawn there yet: the pixels are written without
                    // being read, those the glyph leaves out taking black (their
                    // share stays whole, so the frame's end gives them their colour)
                    StoreColours(P, (Div255x8(paint.red * al) << 11) | (Div255x8(paint.green * al) << 5) |
                                        Div255x8(paint.blue * al));
                    shares = ~a8;
                } else {
                    shares = OverShares(P, Load8(R), paint, al, a8);
                }
                Store8(R, shares);
                if (shares == 0) {
                    *F |= bit;  // a group became covered: the band summary must be redone
                    const int band = (cy0 + i) >> kShift;
                    if (band < band_end) stale[band] = 1;
                }
            }
        }
    };
    if (a == 255)
        compose(std::true_type{});
    else
        compose(std::false_type{});
    // The columns past the groups, kept one by one.
    for (int k0 = std::max(cx0, gend), row = cy0; k0 < cx1 && row < cy1; ++row) {
        const uint8_t* line = first + ptrdiff_t(row - cy0) * stride;
        for (int k = k0; k < cx1; ++k) {
            unsigned v = line[k - ptrdiff_t(x)];
            if (a != 255) v = ((v * a + 128) * 257) >> 16;  // v * a / 255 rounded, as Div255x8
            if (v) ComposeRun(k, row, 1, c, v);
        }
    }
}

namespace {
// 0xFF in every byte of v that is 0xFF, 0 in the others.
inline uint64_t FullBytes(uint64_t v) { return ~NonZeroBytes(~v); }
// 0xFF in every byte of v that is neither 0 nor 0xFF.
inline uint64_t PartBytes(uint64_t v) { return NonZeroBytes(v) & NonZeroBytes(~v); }

// Tells a watcher one row of a composed picture as straight colours and alphas
// (the picture holds its colours already weighed by their alphas).
void TellComposedRow(WCanvas::Watcher& t, int x, int y, int n, const uint16_t* pix, const uint8_t* shares) {
    constexpr int kChunk = 256;
    uint16_t colours[kChunk];
    uint8_t alphas[kChunk];
    for (int k0 = 0; k0 < n; k0 += kChunk) {
        const int m = std::min(kChunk, n - k0);
        for (int k = 0; k < m; ++k) {
            const unsigned a = 255u - shares[k0 + k], p = pix[k0 + k];
            alphas[k] = uint8_t(a);
            if (a == 0) {
                colours[k] = 0;
                continue;
            }
            const unsigned r = std::min(31u, ((p >> 11) * 255 + a / 2) / a);
            const unsigned g = std::min(63u, (((p >> 5) & 63) * 255 + a / 2) / a);
            const unsigned b = std::min(31u, ((p & 31) * 255 + a / 2) / a);
            colours[k] = uint16_t(r << 11 | g << 5 | b);
        }
        t.Row(x + k0, y, m, colours, 0, alphas, 255, false);
    }
}
// The columns k0..k1 - 1 past the groups, kept one by one: the picture's
// pixels go where they are open.
void PlaceUngrouped(uint16_t* P, uint8_t* R, const uint16_t* C, const uint8_t* S, int k0, int k1, ptrdiff_t at) {
    for (int k = k0; k < k1; ++k) {
        if (S[k + at] == 255 || R[k] != 255) continue;
        P[k] = C[k + at];
        R[k] = S[k + at];
    }
}
}  // namespace

// Where a composed picture of w x h at (x, y) lands on a canvas of cw x ch
// with `groups` groups a row: the columns cx0..cx1 - 1 and rows cy0..cy1 - 1
// it covers, the end of its grouped columns, its groups g0..g1 (none when
// g0 > g1) and where column k's entry lies in its rows (k + at). False when
// nothing of it lands.
struct WCanvas::Placing {
    int cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0, gend = 0, g0 = 0, g1 = 0;
    ptrdiff_t at = 0;
    bool Clip(int x, int y, int w, int h, int cw, int ch, int groups) {
        if (w <= 0 || h <= 0) return false;
        cx0 = std::max(x, 0), cy0 = std::max(y, 0);
        cx1 = int(std::min<int64_t>(int64_t(x) + w, cw)), cy1 = int(std::min<int64_t>(int64_t(y) + h, ch));
        if (cx0 >= cx1 || cy0 >= cy1) return false;
        gend = std::min(cx1, groups << kShift);
        g0 = cx0 >> kShift, g1 = cx0 < gend ? (gend - 1) >> kShift : g0 - 1;
        at = -ptrdiff_t(x);
        return true;
    }
};

bool WCanvas::PlaceComposed(int x, int y, int w, int h, const ComposedBlock& block) {
    Placing place;
    if (!IsValid() || !block.pixels || !block.shares || !place.Clip(x, y, w, h, w_, h_, groups_)) return true;
    BeginDraw();
    // A recorded frame keeps the pieces: its caller draws them.
    if (Deferring()) return false;
    Touch();
    const auto [cx0, cy0, cx1, cy1, gend, g0, g1, at] = place;
    // First every pixel drawn on: open or covered, or nothing is drawn. Whether
    // every group the picture spans is open is found on the way.
    bool all_open = true;
    if (!ScanPartlyCovered(y, block, place, &all_open).Empty()) return false;
    if (!all_open || g0 > g1) {
        PlaceRows(x, y, w, h, block, place, Box{});
        return true;
    }
    const WatchPicture picture(*this);
    const WatchRows watch(*this);
    if (Watcher* t = watch.Tell())
        for (int r = 0; r < h; ++r)
            TellComposedRow(*t, x, y + r, w, block.pixels + ptrdiff_t(r) * block.stride,
                            block.shares + ptrdiff_t(r) * block.stride);
    rem_whole_ = false;
    const uint16_t* C = block.pixels + ptrdiff_t(cy0 - y) * block.stride;
    const uint8_t* S = block.shares + ptrdiff_t(cy0 - y) * block.stride;
    auto [P, R, F, O] = RowAt(cy0);
    // Nothing drawn under the picture yet: its shares go in whole groups
    // straight from its rows (their padding holds shares of 255 past the
    // picture), and so do its colours in each group it draws on, which is then
    // covered or neither as its shares say. A group it draws nothing on stays
    // open with the colours it had: those may be the ground the last frame
    // left there, which the next draw of that ground takes as they are
    // (DrawCanvasHeld).
    const int gs0 = g0 << kShift, n = (g1 - g0 + 1) << kShift;
    for (int row = cy0; row < cy1;
         ++row, C += block.stride, S += block.stride, P += w_, R += w_, F += row_words_, O += row_words_) {
        std::memcpy(R + gs0, S + (gs0 + at), size_t(n));
        bool grew = false;  // a group became covered: the band summary must be redone
        for (int g = g0; g <= g1;) {
            if (Load8(R + (g << kShift)) == ~uint64_t(0)) {  // nothing drawn here: still open
                ++g;
                continue;
            }
            // a run of groups drawn on: their colours in one copy
            const int run0 = g;
            for (; g <= g1; ++g) {
                const uint64_t s8 = Load8(R + (g << kShift));
                if (s8 == ~uint64_t(0)) break;
                const uint64_t bit = uint64_t(1) << (g & 63);
                O[g >> 6] &= ~bit;
                if (s8 == 0) {
                    F[g >> 6] |= bit;
                    grew = true;
                }
            }
            std::memcpy(P + (run0 << kShift), C + ((run0 << kShift) + at),
                        (size_t(g - run0) << kShift) * sizeof(uint16_t));
        }
        if (grew && (row >> kShift) < bands_) band_stale_[size_t(row >> kShift)] = 1;
        PlaceUngrouped(P, R, C, S, std::max(cx0, gend), cx1, at);
    }
    return true;
}

WCanvas::Box WCanvas::PartlyCoveredUnder(int x, int y, int w, int h, const ComposedBlock& block) {
    Placing place;
    if (!IsValid() || !block.pixels || !block.shares || !place.Clip(x, y, w, h, w_, h_, groups_)) return Box{};
    BeginDraw();
    if (Deferring()) {
        // The whole of it: the caller draws its pieces, which are recorded.
        const int grouped = groups_ << kShift;
        const int x0 = place.cx0 < grouped ? place.cx0 & ~(7) : place.cx0;
        const int x1 = place.cx1 <= grouped ? std::min((place.cx1 + 7) & ~(7), grouped) : place.cx1;
        return Box{x0, place.cy0, x1, place.cy1};
    }
    return ScanPartlyCovered(y, block, place);
}

void WCanvas::PlaceComposedOutside(int x, int y, int w, int h, const ComposedBlock& block, const Box& box) {
    Placing place;
    if (!IsValid() || !block.pixels || !block.shares || !place.Clip(x, y, w, h, w_, h_, groups_)) return;
    // While recording, the box PartlyCoveredUnder gave holds all of it that
    // lies on the canvas: nothing is left to place.
    if (Deferring()) return;
    Touch();
    PlaceRows(x, y, w, h, block, place, box);
}

WCanvas::Box WCanvas::ScanPartlyCovered(int y, const ComposedBlock& block, const Placing& place, bool* all_open) {
    const auto [cx0, cy0, cx1, cy1, gend, g0, g1, at] = place;
    Box box;
    const auto take = [&box](int k0, int k1, int row) {
        if (box.Empty()) {
            box = Box{k0, row, k1, row + 1};
            return;
        }
        box.x0 = std::min(box.x0, k0);
        box.x1 = std::max(box.x1, k1);
        box.y1 = row + 1;  // rows come in order
    };
    const uint8_t* S = block.shares + ptrdiff_t(cy0 - y) * block.stride;
    auto [P, R, F, O] = RowAt(cy0);
    for (int row = cy0; row < cy1; ++row, S += block.stride, R += w_, F += row_words_, O += row_words_) {
        // only the groups neither open nor covered keep shares to look at
        for (int wi = g0 >> 6; g0 <= g1 && wi <= g1 >> 6; ++wi) {
            const uint64_t spanned = GroupsInWord(wi, g0, g1);
            if (all_open) *all_open = *all_open && (O[wi] & spanned) == spanned;
            for (uint64_t mixed = spanned & ~(F[wi] | O[wi]); mixed; mixed &= mixed - 1) {
                const int gs = ((wi << 6) + __builtin_ctzll(mixed)) << kShift;
                if (!(PartBytes(Load8(R + gs)) & NonZeroBytes(~Load8(S + (gs + at))))) continue;
                take(gs, gs + 8, row);
                if (all_open) return box;
            }
        }
        for (int k = std::max(cx0, gend); k < cx1; ++k) {
            if (S[k + at] == 255 || R[k] == 0 || R[k] == 255) continue;
            take(k, k + 1, row);
            if (all_open) return box;
        }
    }
    return box;
}

void WCanvas::PlaceRows(int x, int y, int w, int h, const ComposedBlock& block, const Placing& place, const Box& box) {
    BeginDraw();
    const auto [cx0, cy0, cx1, cy1, gend, g0, g1, at] = place;
    const WatchPicture picture(*this);
    const WatchRows watch(*this);
    if (Watcher* t = watch.Tell())
        for (int r = 0; r < h; ++r) {
            // the picture's rows as placed: the box's part left out
            const int row = y + r;
            const uint16_t* pix = block.pixels + ptrdiff_t(r) * block.stride;
            const uint8_t* shares = block.shares + ptrdiff_t(r) * block.stride;
            if (box.Empty() || row < box.y0 || row >= box.y1) {
                TellComposedRow(*t, x, row, w, pix, shares);
                continue;
            }
            if (box.x0 > x) TellComposedRow(*t, x, row, std::min(w, box.x0 - x), pix, shares);
            if (box.x1 < x + w) {
                const int from = std::max(box.x1, x);
                TellComposedRow(*t, from, row, x + w - from, pix + (from - x), shares + (from - x));
            }
        }
    rem_whole_ = false;
    const uint16_t* C = block.pixels + ptrdiff_t(cy0 - y) * block.stride;
    const uint8_t* S = block.shares + ptrdiff_t(cy0 - y) * block.stride;
    for (int row = cy0; row < cy1; ++row, C += block.stride, S += block.stride)
        PlaceComposedRow(row, g0, g1, C, S, at, std::max(cx0, gend), cx1, box);
}

void WCanvas::PlaceComposedRow(int row, int g0, int g1, const uint16_t* C, const uint8_t* S, ptrdiff_t at, int k0,
                               int k1, const Box& skip) {
    const RowData d = RowAt(row);
    bool grew = false;  // a group became covered: the band summary must be redone
    const bool skips = !skip.Empty() && row >= skip.y0 && row < skip.y1;
    if (!skips) {
        grew = PlaceGroups(d, g0, g1, C, S, at);
        PlaceUngrouped(d.pix, d.rem, C, S, k0, k1, at);
    } else {
        // the groups and the columns past them that the box leaves out
        const int sg0 = skip.x0 >> kShift, sg1 = (skip.x1 - 1) >> kShift;
        grew = PlaceGroups(d, g0, std::min(g1, sg0 - 1), C, S, at);
        grew = PlaceGroups(d, std::max(g0, sg1 + 1), g1, C, S, at) || grew;
        PlaceUngrouped(d.pix, d.rem, C, S, k0, std::min(k1, std::max(k0, skip.x0)), at);
        PlaceUngrouped(d.pix, d.rem, C, S, std::max(k0, skip.x1), k1, at);
    }
    if (grew && (row >> kShift) < bands_) band_stale_[size_t(row >> kShift)] = 1;
}

bool WCanvas::PlaceGroups(const RowData& d, int g0, int g1, const uint16_t* C, const uint8_t* S, ptrdiff_t at) {
    if (g0 > g1) return false;
    auto [P, R, F, O] = d;
    bool grew = false;
    for (int wi = g0 >> 6; wi <= g1 >> 6; ++wi) {
        uint64_t fw = F[wi], ow = O[wi];
        for (uint64_t todo = GroupsInWord(wi, g0, g1) & ~fw; todo; todo &= todo - 1) {
            const uint64_t bit = todo & -todo;
            const int gs = ((wi << 6) + __builtin_ctzll(todo)) << kShift;
            const uint64_t s8 = Load8(S + (gs + at));
            uint64_t put = NonZeroBytes(~s8);  // the pixels the picture draws on
            if (put == 0) continue;
            uint64_t shares;
            if (ow & bit) {
                ow &= ~bit;
                shares = s8;
            } else {
                const uint64_t r8 = Load8(R + gs);
                put &= FullBytes(r8);  // drawn only where open; covered pixels stay
                if (put == 0) continue;
                shares = (r8 & ~put) | (s8 & put);
            }
            StoreColours(P + gs, Select(ByteMask(put), LoadColours(C + (gs + at)), LoadColours(P + gs)));
            Store8(R + gs, shares);
            if (shares == 0) {
                fw |= bit;
                grew = true;
            }
        }
        F[wi] = fw;
        O[wi] = ow;
    }
    return grew;
}
