#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstring>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WSpriteLine.h"

namespace {
constexpr size_t kHeaderSize = 16;

// One line of a sprite drawn onto a canvas, gathered first: the colour and
// alpha of every pixel from the canvas column `base` on (alpha 0 where nothing
// is drawn), then composed in one span. Operations that fall wholly on covered
// pixels are not decoded.
struct LineSink {
    uint16_t* colour;
    uint8_t* alpha;
    int off;                  // buffer index of the sprite's column 0
    int left;                 // canvas column of the sprite's column 0
    const uint64_t* covered;  // the row's covered groups
    int grouped_w;
    const uint16_t* pal;
    unsigned user_alpha;  // 255 unless mode 3
    bool key;             // mode 4: 0xF81F is transparent
    int lo = 0, hi = 0;   // the buffer indexes written: [lo, hi)

    void Mark(int i, int n) {
        lo = std::min(lo, i);
        hi = std::max(hi, i + n);
    }

    // Narrows sprite columns [x, x + n) to the part from the first group not yet
    // covered to the last one; false when every group there is covered.
    bool Open(int& x, int& n) const {
        const int cx = left + x, cend = cx + n;
        if (cend > grouped_w) return true;  // reaches the columns kept one by one
        const int g0 = cx >> 3, g1 = (cend - 1) >> 3;
        if ((g0 >> 6) != (g1 >> 6)) return !WCanvas::GroupsSet(covered, cx, n);
        const uint64_t mask = (~uint64_t(0) >> (63 - (g1 - g0))) << (g0 & 63);
        const uint64_t open = ~covered[g0 >> 6] & mask;
        if (!open) return false;
        const int first = ((g0 & ~63) + __builtin_ctzll(open)) << 3;
        const int last = ((g0 & ~63) + 63 - __builtin_clzll(open) + 1) << 3;
        const int a = std::max(cx, first), b = std::min(cend, last);
        x += a - cx;
        n = b - a;
        return true;
    }
    [[gnu::always_inline]] void Run(int x, int n, uint8_t index, unsigned a) {
        if (!Open(x, n) || n <= 0) return;
        const uint16_t c = pal[index];
        if (key && c == 0xF81F) return;
        if (user_alpha != 255) a = (a * user_alpha + 127) / 255;
        uint16_t* d = colour + (off + x);
        uint8_t* al = alpha + (off + x);
        if (n >= 8) {
            // eight pixels a step, the last step ending at the run's end
            const uint64_t v = uint64_t(c) * 0x0001000100010001ull, av = uint64_t(a) * 0x0101010101010101ull;
            const uint64_t block[2] = {v, v};
            for (int k = 0;; k += 8) {
                if (k + 8 > n) k = n - 8;
                std::memcpy(d + k, block, sizeof block);
                std::memcpy(al + k, &av, sizeof av);
                if (k + 8 == n) break;
            }
        } else {
            for (int k = 0; k < n; ++k) {
                d[k] = c;
                al[k] = uint8_t(a);
            }
        }
        Mark(off + x, n);
    }
    [[gnu::always_inline]] void Literal(int x, int n, const uint8_t* idx) {
        const int x_in = x;
        if (!Open(x, n) || n <= 0) return;
        idx += x - x_in;
        uint16_t* c = colour + (off + x);
        uint8_t* a = alpha + (off + x);
        int k = 0;
        for (; k + 4 <= n; k += 4) {
            // four colours in one store, the first at the lowest address
            constexpr int kFirst = std::endian::native == std::endian::little ? 0 : 48;
            const uint64_t four = (uint64_t(pal[idx[k]]) << kFirst) | (uint64_t(pal[idx[k + 1]]) << (16 ^ kFirst)) |
                                  (uint64_t(pal[idx[k + 2]]) << (32 ^ kFirst)) |
                                  (uint64_t(pal[idx[k + 3]]) << (48 ^ kFirst));
            std::memcpy(c + k, &four, sizeof four);
        }
        for (; k < n; ++k) c[k] = pal[idx[k]];
        if (n >= 8) {
            const uint64_t av = uint64_t(user_alpha) * 0x0101010101010101ull;
            for (k = 0; k + 8 < n; k += 8) std::memcpy(a + k, &av, sizeof av);
            std::memcpy(a + n - 8, &av, sizeof av);
        } else {
            for (k = 0; k < n; ++k) a[k] = uint8_t(user_alpha);
        }
        Mark(off + x, n);
        if (key)
            for (int k = 0; k < n; ++k)
                if (c[k] == 0xF81F) a[k] = 0;
    }
};

struct DecodeSink {
    uint16_t* pix;
    uint8_t* alpha;
    const uint16_t* pal;
    bool key = false;  // pixels of colour 0xF81F left transparent (mode 4)
    void Run(int x, int n, uint8_t index, unsigned a) {
        const uint16_t c = pal[index];
        if (key && c == 0xF81F) return;
        for (int k = 0; k < n; ++k) {
            pix[x + k] = c;
            alpha[x + k] = uint8_t(a);
        }
    }
    void Literal(int x, int n, const uint8_t* idx) {
        for (int k = 0; k < n; ++k) {
            pix[x + k] = pal[idx[k]];
            alpha[x + k] = key && pix[x + k] == 0xF81F ? 0 : 255;
        }
    }
};
// The lines of a sprite decoded once: the columns [first, end) of each line
// that draw something, with kPad transparent columns on either side, so that a
// draw can compose whole groups of canvas pixels straight from here.
constexpr int kPad = WCanvas::kLinePad;
// Sets larger than this many pixels are not kept (such a sprite is decoded at
// each draw): a small file of long runs could otherwise ask for a lot of memory.
constexpr size_t kMaxLinePixels = size_t(4) << 20;
// The most lengths of wholly opaque rows a set keeps one copy of alphas for.
constexpr size_t kOpaqueLengths = 16;

// Guards making sets, the stores' lists of sets and the bytes held.
std::mutex& LinesLock() {
    static std::mutex lock;
    return lock;
}
size_t g_lineBytes = 0;                      // held by every set alive
size_t g_lineBudget = WSprite::kLineBudget;  // what they may hold together
}  // namespace

// One decoded set: the colours of one palette (and, for colour-keyed draws,
// the pixels of the key colour left out). The shares of a set without the key
// do not depend on the palette: every such set of a sprite reads the first
// one's, so that figures drawn in several dyes keep one copy of them.
struct WSpriteLines {
    std::vector<WCanvas::Line> rows;  // pointing into colours and alphas (or the first set's)
    std::vector<uint16_t> colours;
    std::vector<uint8_t> alphas;          // empty where the first set's are read
    std::array<uint16_t, 256> palette{};  // the palette the colours were taken from
    bool keyed = false;
    // The box of the lines that draw something: rows [ink_y0, ink_y1), columns
    // [ink_x0, ink_x1) of the sprite (empty when nothing is drawn).
    int ink_x0 = 0, ink_y0 = 0, ink_x1 = 0, ink_y1 = 0;
    void FindInk() {
        ink_x0 = ink_y0 = INT32_MAX;
        ink_x1 = ink_y1 = 0;
        for (int row = 0; row < int(rows.size()); ++row) {
            const WCanvas::Line& r = rows[size_t(row)];
            if (r.length <= 0) continue;
            ink_y0 = std::min(ink_y0, row);
            ink_y1 = row + 1;
            ink_x0 = std::min(ink_x0, r.offset);
            ink_x1 = std::max(ink_x1, r.offset + r.length);
        }
        if (ink_y1 == 0) ink_x0 = ink_y0 = 0;
    }
};

// The sets of a sprite, shared by its duplicates and copies: one per palette
// (by its colours, not its address) and key it was drawn with, kMaxLineSets at
// most. Sets are only added, never replaced, so a drawing thread can read the
// published ones without the lock; they go with the last sprite sharing them.
struct WSpriteLineStore {
    std::array<std::atomic<const WSpriteLines*>, WSprite::kMaxLineSets> sets{};
    std::atomic<int> count{0};
    std::array<std::unique_ptr<const WSpriteLines>, WSprite::kMaxLineSets> owned;  // under the lock
    size_t bytes = 0;                  // of the sets owned, counted in g_lineBytes
    std::atomic<bool> refused{false};  // too large to keep a set of
    std::atomic<uint64_t> sign{0};     // of the sprite's bytes (DataSign); 0: not made yet
    // The opaque box (OpaqueBox): its four sides 16 bits each, x1 with
    // kOpaqueMade set; 0: not made yet.
    std::atomic<uint64_t> opaque{0};
    ~WSpriteLineStore() {
        std::lock_guard<std::mutex> lock(LinesLock());
        g_lineBytes -= bytes;
    }
};

size_t WSprite::LineBytes() {
    std::lock_guard<std::mutex> lock(LinesLock());
    return g_lineBytes;
}

size_t WSprite::SetLineBudget(size_t bytes) {
    std::lock_guard<std::mutex> lock(LinesLock());
    return std::exchange(g_lineBudget, bytes);
}

WSprite::~WSprite() = default;

bool WSprite::Create(const uint16_t* palette565, const uint8_t* data, size_t size) {
    Release();
    if (!palette565 || !data || size < kHeaderSize) return false;
    int32_t ax = SpriteReadI32(data), ay = SpriteReadI32(data + 4);
    int32_t w = SpriteReadI32(data + 8), h = SpriteReadI32(data + 12);
    if (w < 0 || h < 0 || w > kMaxSide || h > kMaxSide) return false;
    size_t lines_start = kHeaderSize + 4 * size_t(h);
    if (lines_start > size) return false;
    for (int32_t y = 0; y < h; ++y) {
        int32_t off = SpriteReadI32(data + kHeaderSize + 4 * size_t(y));
        if (off < 0 || size_t(off) < lines_start || size_t(off) >= size) return false;
    }
    store_ = std::make_shared<WSpriteLineStore>();
    palette_ = palette565;
    data_ = data;
    size_ = size;
    ax_ = ax;
    ay_ = ay;
    w_ = w;
    h_ = h;
    return true;
}

void WSprite::Release() {
    store_.reset();
    palette_ = nullptr;
    data_ = nullptr;
    size_ = 0;
    ax_ = ay_ = w_ = h_ = 0;
}

uint64_t WSprite::DataSign() const {
    if (!store_) return 0;
    uint64_t s = store_->sign.load(std::memory_order_relaxed);
    if (s == 0) {
        // Two threads may both make it: the same value.
        s = WCanvas::Signature(data_, size_, 0x5B17E5) | 1;
        store_->sign.store(s, std::memory_order_relaxed);
    }
    return s;
}

namespace {
constexpr uint64_t kOpaqueMade = 0x8000;
// Marks the columns a line draws wholly opaque.
struct OpaqueSink {
    uint8_t* solid;
    void Run(int x, int n, uint8_t, unsigned a) {
        if (a >= 255) std::memset(solid + x, 1, size_t(n));
    }
    void Literal(int x, int n, const uint8_t*) { std::memset(solid + x, 1, size_t(n)); }
};
}  // namespace

WSprite::Rect WSprite::OpaqueBox() const {
    if (!store_) return {};
    uint64_t v = store_->opaque.load(std::memory_order_relaxed);
    if (v == 0) {
        // Two threads may both make it: the same value. The largest rectangle
        // under the columns' heights of opaque pixels, row after row (a stack
        // of rising heights: each height popped spans from the one under it to
        // the column that popped it).
        Rect best;
        if (w_ > 0 && h_ > 0 && size_t(w_) * size_t(h_) <= kMaxCoverPixels) {
            std::vector<uint8_t> solid(static_cast<size_t>(w_));
            std::vector<int> height(size_t(w_) + 1, 0), stack;
            stack.reserve(size_t(w_) + 1);
            int64_t best_area = 0;
            const uint8_t* end = data_ + size_;
            for (int y = 0; y < h_; ++y) {
                std::fill(solid.begin(), solid.end(), 0);
                if (const uint8_t* p = LineStart(y)) {
                    OpaqueSink sink{solid.data()};
                    DecodeSpriteLine(p, end, 0, w_, sink);
                }
                for (int x = 0; x < w_; ++x) height[size_t(x)] = solid[size_t(x)] ? height[size_t(x)] + 1 : 0;
                stack.clear();
                for (int x = 0; x <= w_; ++x) {  // height[w_] stays 0: it pops them all
                    while (!stack.empty() && height[size_t(stack.back())] >= height[size_t(x)]) {
                        const int hgt = height[size_t(stack.back())];
                        stack.pop_back();
                        const int from = stack.empty() ? 0 : stack.back() + 1;
                        const int64_t area = int64_t(hgt) * (x - from);
                        if (area > best_area) {
                            best_area = area;
                            best = {from, y + 1 - hgt, x, y + 1};
                        }
                    }
                    stack.push_back(x);
                }
            }
        }
        v = uint64_t(best.x0) | uint64_t(best.y0) << 16 | (uint64_t(best.x1) | kOpaqueMade) << 32 |
            uint64_t(best.y1) << 48;
        store_->opaque.store(v, std::memory_order_relaxed);
    }
    return {int(v & 0xFFFF), int(v >> 16 & 0xFFFF), int(v >> 32 & 0x7FFF), int(v >> 48 & 0xFFFF)};
}

bool WSprite::Duplicate(WSprite& out) const {
    // the duplicate keeps its own draw data
    const int alpha = out.user_data_;
    const uint16_t* palette = out.user_palette_;
    out = *this;
    out.user_data_ = alpha;
    out.user_palette_ = palette;
    return out.IsValid();
}

const WSpriteLines* WSprite::Lines(const uint16_t* pal, bool keyed) const {
    WSpriteLineStore* store = store_.get();
    if (!store) return nullptr;
    const int n = store->count.load(std::memory_order_acquire);
    for (int i = 0; i < n; ++i) {
        const WSpriteLines* lines = store->sets[size_t(i)].load(std::memory_order_relaxed);
        if (lines->keyed == keyed && std::memcmp(lines->palette.data(), pal, sizeof lines->palette) == 0) return lines;
    }
    if (n >= kMaxLineSets || store->refused.load(std::memory_order_relaxed)) return nullptr;
    return MakeLines(*store, pal, keyed);
}

const WSpriteLines* WSprite::MakeLines(WSpriteLineStore& store, const uint16_t* pal, bool keyed) const {
    std::lock_guard<std::mutex> lock(LinesLock());
    // another thread may have made it meanwhile
    const int n = store.count.load(std::memory_order_relaxed);
    for (int i = 0; i < n; ++i) {
        const WSpriteLines* lines = store.owned[size_t(i)].get();
        if (lines->keyed == keyed && std::memcmp(lines->palette.data(), pal, sizeof lines->palette) == 0) return lines;
    }
    if (n >= kMaxLineSets || store.refused.load(std::memory_order_relaxed)) return nullptr;
    auto made = std::make_unique<WSpriteLines>();
    std::memcpy(made->palette.data(), pal, sizeof made->palette);
    made->keyed = keyed;
    // an earlier set without the key lends its rows' shape and shares
    const WSpriteLines* shape = nullptr;
    for (int i = 0; i < n && !keyed && !shape; ++i)
        if (!store.owned[size_t(i)]->keyed) shape = store.owned[size_t(i)].get();
    if (shape) return MakeColours(store, std::move(made), *shape);
    made->rows.resize(size_t(h_));
    std::vector<size_t> at(size_t(h_), 0);    // index of each line's column first - kPad in colours
    std::vector<size_t> at_a(size_t(h_), 0);  // and in alphas
    // Rows opaque from end to end have the same alphas wherever their lengths
    // match (a picture's rectangle): one copy of them serves every such row.
    std::vector<std::pair<int, size_t>> opaque;  // length, where its alphas are
    std::vector<uint16_t> pix(static_cast<size_t>(w_));
    std::vector<uint8_t> alpha(static_cast<size_t>(w_));
    // Room for every row whole (at most the set's limit), so the lines are not
    // copied again as they grow; what transparent margins leave unused is given
    // back below.
    const size_t room = std::min(size_t(h_) * (size_t(w_) + size_t(2 * kPad)), kMaxLinePixels + size_t(2 * kPad));
    made->colours.reserve(room);
    made->alphas.reserve(room);
    const uint8_t* end = data_ + size_;
    size_t total = 0;
    for (int row = 0; row < h_; ++row) {
        const uint8_t* p = LineStart(row);
        if (!p) continue;
        std::fill(alpha.begin(), alpha.end(), 0);
        DecodeSink sink{pix.data(), alpha.data(), made->palette.data(), keyed};
        DecodeSpriteLine(p, end, 0, w_, sink);
        int first = 0, last = w_;
        while (first < last && alpha[size_t(first)] == 0) ++first;
        while (last > first && alpha[size_t(last - 1)] == 0) --last;
        if (first == last) continue;
        total += size_t(last - first) + 2 * kPad;
        if (total > kMaxLinePixels) {
            store.refused.store(true, std::memory_order_relaxed);
            return nullptr;
        }
        WCanvas::Line& r = made->rows[size_t(row)];
        r.offset = first;
        r.length = last - first;
        // the longest stretch of opaque pixels
        for (int k = first; k < last;) {
            if (alpha[size_t(k)] != 255) {
                ++k;
                continue;
            }
            int e = k + 1;
            while (e < last && alpha[size_t(e)] == 255) ++e;
            if (e - k > r.solid_to - r.solid_from) {
                r.solid_from = k - first;
                r.solid_to = e - first;
            }
            k = e;
        }
        at[size_t(row)] = made->colours.size();
        made->colours.resize(at[size_t(row)] + kPad, 0);
        made->colours.insert(made->colours.end(), pix.begin() + first, pix.begin() + last);
        made->colours.resize(made->colours.size() + kPad, 0);
        const bool whole = r.solid_from == 0 && r.solid_to == r.length;
        const auto same = whole ? std::find_if(opaque.begin(), opaque.end(),
                                               [&](const std::pair<int, size_t>& o) { return o.first == r.length; })
                                : opaque.end();
        if (same != opaque.end()) {
            at_a[size_t(row)] = same->second;
            continue;
        }
        at_a[size_t(row)] = made->alphas.size();
        made->alphas.resize(at_a[size_t(row)] + kPad, 0);
        made->alphas.insert(made->alphas.end(), alpha.begin() + first, alpha.begin() + last);
        made->alphas.resize(made->alphas.size() + kPad, 0);
        if (whole && opaque.size() < kOpaqueLengths) opaque.emplace_back(r.length, at_a[size_t(row)]);
    }
    // what the set holds: its rows, colours and alphas
    const size_t bytes = sizeof(WSpriteLines) + made->rows.size() * sizeof(WCanvas::Line) +
                         made->colours.size() * sizeof(uint16_t) + made->alphas.size();
    if (g_lineBytes + bytes > g_lineBudget) return nullptr;  // drawn by decoding until sets are freed
    // A set that fills most of its room keeps it (a copy would cost more than the
    // eighth it gives back).
    if (made->colours.capacity() - made->colours.size() > made->colours.size() / 8) made->colours.shrink_to_fit();
    if (made->alphas.capacity() - made->alphas.size() > made->alphas.size() / 8) made->alphas.shrink_to_fit();
    for (int row = 0; row < h_; ++row) {
        WCanvas::Line& r = made->rows[size_t(row)];
        if (r.length == 0) continue;
        r.pixels = made->colours.data() + at[size_t(row)] + kPad;
        r.alphas = made->alphas.data() + at_a[size_t(row)] + kPad;
    }
    made->FindInk();
    return Publish(store, std::move(made), bytes);
}

const WSpriteLines* WSprite::MakeColours(WSpriteLineStore& store, std::unique_ptr<WSpriteLines> made,
                                         const WSpriteLines& shape) const {
    made->rows = shape.rows;
    made->ink_x0 = shape.ink_x0, made->ink_y0 = shape.ink_y0;
    made->ink_x1 = shape.ink_x1, made->ink_y1 = shape.ink_y1;
    std::vector<uint16_t> pix(static_cast<size_t>(w_));
    std::vector<uint8_t> alpha(static_cast<size_t>(w_));
    std::vector<size_t> at(size_t(h_), 0);
    const uint8_t* end = data_ + size_;
    for (int row = 0; row < h_; ++row) {
        const WCanvas::Line& r = made->rows[size_t(row)];
        const uint8_t* p = LineStart(row);
        if (r.length == 0 || !p) continue;
        DecodeSink sink{pix.data(), alpha.data(), made->palette.data(), false};
        DecodeSpriteLine(p, end, 0, w_, sink);
        // the pixels the shape's shares leave out are the padding's: none drawn
        at[size_t(row)] = made->colours.size();
        made->colours.resize(at[size_t(row)] + kPad, 0);
        made->colours.insert(made->colours.end(), pix.begin() + r.offset, pix.begin() + r.offset + r.length);
        made->colours.resize(made->colours.size() + kPad, 0);
        for (size_t k = 0; k < size_t(r.length); ++k)
            if (r.alphas[k] == 0) made->colours[at[size_t(row)] + kPad + k] = 0;
    }
    const size_t bytes = sizeof(WSpriteLines) + made->rows.size() * sizeof(WCanvas::Line) + made->colours.size() * 2;
    if (g_lineBytes + bytes > g_lineBudget) return nullptr;
    made->colours.shrink_to_fit();
    for (int row = 0; row < h_; ++row) {
        WCanvas::Line& r = made->rows[size_t(row)];
        if (r.length != 0) r.pixels = made->colours.data() + at[size_t(row)] + kPad;
    }
    return Publish(store, std::move(made), bytes);
}

const WSpriteLines* WSprite::Publish(WSpriteLineStore& store, std::unique_ptr<WSpriteLines> made, size_t bytes) {
    const int n = store.count.load(std::memory_order_relaxed);
    g_lineBytes += bytes;
    store.bytes += bytes;
    const WSpriteLines* lines = made.get();
    store.owned[size_t(n)] = std::move(made);
    store.sets[size_t(n)].store(lines, std::memory_order_relaxed);
    store.count.store(n + 1, std::memory_order_release);
    return lines;
}

// Rows y0..y1 - 1 of the decoded lines onto the canvas, the sprite's column 0 at
// canvas column `left` (rows already clipped to lie on the canvas, and some
// column of the sprite on it).
void WSprite::DrawLines(WCanvas& dst, const WSpriteLines& lines, int64_t left, int64_t top, int y0, int y1,
                        unsigned alpha) const {
    dst.ComposeLines(int(left), int(top + y0), lines.rows.data() + y0, y1 - y0, alpha);
}

const uint8_t* WSprite::LineStart(int y) const {
    if (!data_ || y < 0 || y >= h_) return nullptr;
    int32_t off = SpriteReadI32(data_ + kHeaderSize + 4 * size_t(y));
    if (off < 0 || size_t(off) >= size_) return nullptr;
    return data_ + off;
}

void WSprite::DrawFunc(WCanvas& dst, int x, int y, int mode) const {
    if (!data_ || !dst.IsValid()) return;
    int64_t left = int64_t(x) - ax_, top = int64_t(y) - ay_;
    // the canvas, or the box a replay of this draw is cut to (see WCanvas::DrawCut)
    const WCanvas::Box cut = dst.DrawCut();
    const int64_t bx0 = std::max(cut.x0, 0), bx1 = std::min(cut.x1, dst.GetW());
    const int64_t by0 = std::max(cut.y0, 0), by1 = std::min(cut.y1, dst.GetH());
    int64_t lx0 = std::max<int64_t>(0, bx0 - left), lx1 = std::min<int64_t>(w_, bx1 - left);
    int64_t ly0 = std::max<int64_t>(0, by0 - top), ly1 = std::min<int64_t>(h_, by1 - top);
    if (lx0 >= lx1 || ly0 >= ly1) return;
    // all four now lie within 0..8192
    int x0 = int(lx0), x1 = int(lx1), y0 = int(ly0), y1 = int(ly1);

    const uint16_t* pal = palette_;
    if (mode == 5 && user_palette_) pal = user_palette_;
    unsigned ua = 255;
    if (mode == 3) ua = unsigned(std::clamp(user_data_, 0, 255));
    if (ua == 0) return;
    // left + x0 and top + row lie on the canvas from here on
    const uint8_t* end = data_ + size_;
    const int cx0 = int(left + x0), n = x1 - x0;
    if (dst.RectCovered(cx0, int(top + y0), n, y1 - y0)) return;  // wholly hidden
    if (const WSpriteLines* lines = Lines(pal, mode == 4)) {
        // The rows and columns without ink compose nothing: only the inked box
        // is walked, and not at all where that box is already covered. (The
        // draw starts the canvas's pending frame all the same, as composing
        // nothing would.)
        dst.BeginDraw();
        const int ix0 = std::max(x0, lines->ink_x0), ix1 = std::min(x1, lines->ink_x1);
        const int iy0 = std::max(y0, lines->ink_y0), iy1 = std::min(y1, lines->ink_y1);
        if (ix0 >= ix1 || iy0 >= iy1 || dst.RectCovered(int(left + ix0), int(top + iy0), ix1 - ix0, iy1 - iy0)) return;
        DrawLines(dst, *lines, left, top, iy0, iy1, ua);
        return;
    }
    // the line buffers start at the group of the first column, so that the
    // span's groups are whole
    const int base = cx0 & ~7;
    const int width = std::min(dst.GetW(), ((cx0 + n + 7) & ~7)) - base;
    static thread_local std::vector<uint16_t> colours;
    static thread_local std::vector<uint8_t> alphas;  // all 0 between lines
    if (colours.size() < size_t(width)) {
        colours.resize(size_t(width));
        alphas.resize(size_t(width));
    }
    LineSink sink{colours.data(), alphas.data(), int(left) - base, int(left), nullptr, dst.GroupedWidth(), pal, ua,
                  mode == 4};
    for (int row = y0; row < y1; ++row) {
        const int cy = int(top + row);
        if (row + 1 < y1) dst.Prefetch(base, cy + 1, width);  // the next line's pixels, while this one is drawn
        if (dst.SpanCovered(cx0, cy, n)) continue;            // the whole line would be hidden
        const uint8_t* p = LineStart(row);
        if (!p) continue;
        sink.covered = dst.CoveredGroups(cy);
        sink.lo = width;
        sink.hi = 0;
        DecodeSpriteLine(p, end, x0, x1, sink);
        if (sink.lo >= sink.hi) continue;  // nothing to draw on this line
        // from the group of the first pixel written to the group of the last
        const int from = sink.lo & ~7, to = std::min(width, (sink.hi + 7) & ~7);
        dst.ComposeAlpha(base + from, cy, to - from, colours.data() + from, alphas.data() + from, 255);
        std::memset(alphas.data() + sink.lo, 0, size_t(sink.hi - sink.lo));
    }
}

void WSprite::PaintInto(WBitmap& dst, int x, int y) const {
    if (!data_ || !dst.IsValid()) return;
    int64_t left = int64_t(x) - ax_, top = int64_t(y) - ay_;
    int64_t cw = dst.GetW(), ch = dst.GetH();
    int64_t lx0 = std::max<int64_t>(0, -left), lx1 = std::min<int64_t>(w_, cw - left);
    int64_t ly0 = std::max<int64_t>(0, -top), ly1 = std::min<int64_t>(h_, ch - top);
    if (lx0 >= lx1 || ly0 >= ly1) return;
    // all four now lie within 0..8192
    int x0 = int(lx0), x1 = int(lx1), y0 = int(ly0), y1 = int(ly1);
    struct PaintSink {
        uint16_t* row;
        ptrdiff_t off;  // bitmap column of the sprite's column 0
        const uint16_t* pal;
        void Run(int x, int n, uint8_t index, unsigned a) {
            uint16_t* d = row + (off + x);
            for (int k = 0; k < n; ++k) d[k] = WBlend565(d[k], pal[index], a);
        }
        void Literal(int x, int n, const uint8_t* idx) {
            uint16_t* d = row + (off + x);
            for (int k = 0; k < n; ++k) d[k] = pal[idx[k]];
        }
    } sink{nullptr, ptrdiff_t(left), palette_};
    const uint8_t* end = data_ + size_;
    for (int row = y0; row < y1; ++row) {
        const uint8_t* p = LineStart(row);
        if (!p) continue;
        sink.row = dst.Row(int(top + row));
        DecodeSpriteLine(p, end, x0, x1, sink);
    }
}

bool WSprite::Decode(std::vector<uint16_t>& pixels, std::vector<uint8_t>& alpha) const {
    pixels.clear();
    alpha.clear();
    if (!data_) return false;
    pixels.assign(size_t(w_) * size_t(h_), 0);
    alpha.assign(size_t(w_) * size_t(h_), 0);
    const uint8_t* end = data_ + size_;
    for (int row = 0; row < h_; ++row) {
        const uint8_t* p = LineStart(row);
        if (!p) continue;
        DecodeSink sink{pixels.data() + size_t(row) * size_t(w_), alpha.data() + size_t(row) * size_t(w_), palette_};
        DecodeSpriteLine(p, end, 0, w_, sink);
    }
    return true;
}
