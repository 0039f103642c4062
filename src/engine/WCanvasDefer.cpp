// Composing only what changed: a deferring canvas records its frame's draws
// and, at Clear, recomposes the tiles whose draws are not the same as the last
// frame's (see WCanvas.h).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WCanvasDefer.h"
#include "engine/WObject.h"

namespace {

constexpr int kGroupShift = 3;
constexpr int kTileGroups = WCanvas::kTile >> kGroupShift;
constexpr size_t kNone = ~size_t(0);

std::atomic<int> g_checkEvery{0};
std::atomic<int> g_copyEvery{1};
std::atomic<int> g_plantedSkip{-1};
std::atomic<bool> g_plantedKeep{false};

inline uint64_t Mix(uint64_t h, uint64_t v) {
    h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    return h ^ (h >> 32);
}
inline uint64_t Mix(uint64_t h, const void* p) { return Mix(h, uint64_t(reinterpret_cast<uintptr_t>(p))); }
inline uint64_t Pair(int a, int b) { return uint64_t(uint32_t(a)) | uint64_t(uint32_t(b)) << 32; }

// A signature of n bytes, four lanes at a time so that it keeps pace with a copy.
uint64_t HashBytes(const void* data, size_t n, uint64_t h) {
    const auto* b = static_cast<const uint8_t*>(data);
    uint64_t l0 = h, l1 = h ^ 0x9E3779B97F4A7C15ull, l2 = h + 0x632BE59BD9B4E019ull, l3 = ~h;
    size_t i = 0;
    constexpr uint64_t k = 0x9FB21C651E98DF25ull;
    for (; i + 32 <= n; i += 32) {
        uint64_t v[4];
        std::memcpy(v, b + i, 32);
        l0 = (l0 ^ v[0]) * k;
        l1 = (l1 ^ v[1]) * k;
        l2 = (l2 ^ v[2]) * k;
        l3 = (l3 ^ v[3]) * k;
        l0 ^= l0 >> 29;
        l1 ^= l1 >> 29;
        l2 ^= l2 >> 29;
        l3 ^= l3 >> 29;
    }
    uint64_t tail[4] = {};
    if (n > i) std::memcpy(tail, b + i, n - i);  // (an empty bitmap has no pixels at all)
    l0 = Mix(l0, tail[0]);
    l1 = Mix(l1, tail[1]);
    l2 = Mix(l2, tail[2]);
    l3 = Mix(l3, tail[3]);
    return Mix(Mix(Mix(Mix(l0, l1), l2), l3), n);
}

// A recorded span composed: colours with alphas, colours, or one colour.
void ComposeSpanOn(WCanvas& canvas, int x, int y, int n, const uint16_t* colours, uint16_t c, const uint8_t* alphas,
                   unsigned a, bool key) {
    if (alphas)
        canvas.ComposeAlpha(x, y, n, colours, alphas, a, key);
    else if (colours)
        canvas.ComposeCopy(x, y, n, colours, a, key);
    else
        canvas.ComposeRun(x, y, n, c, a);
}

// The largest boxes the draws signed so far hide (see DeferOp::Hides).
class HiddenBoxes {
public:
    bool Hide(const WCanvas::Box& b) const {
        for (int k = 0; k < n_; ++k)
            if (b.x0 >= box_[k].x0 && b.y0 >= box_[k].y0 && b.x1 <= box_[k].x1 && b.y1 <= box_[k].y1) return true;
        return false;
    }
    void Add(const WCanvas::Box& b) {
        const int64_t area = int64_t(b.x1 - b.x0) * (b.y1 - b.y0);
        int at = n_;
        if (n_ == kMost) {
            at = int(std::min_element(area_, area_ + kMost) - area_);
            if (area_[at] >= area) return;
        } else {
            ++n_;
        }
        box_[at] = b;
        area_[at] = area;
    }

private:
    static constexpr int kMost = 8;
    WCanvas::Box box_[kMost];
    int64_t area_[kMost] = {};
    int n_ = 0;
};

// The tiles a box x0..x1 - 1, y0..y1 - 1 (not empty) lies on: columns c0..c1
// and rows r0..r1 of tiles, inclusive.
struct TileSpan {
    int c0, c1, r0, r1;
};
TileSpan TilesOf(int x0, int y0, int x1, int y1) {
    constexpr int k = WCanvas::kTile;
    return {x0 / k, (x1 - 1) / k, y0 / k, (y1 - 1) / k};
}

// Each tile's signature: the draws over it, in their order. A draw over
// every tile is signed once, apart, into `every`, and one over a whole row of
// tiles into that row's value; each other draw is signed with how many of
// those came before it, which keeps the order. Draws one after another over
// the same tiles (a text's glyphs, a window's pieces) are signed as one run,
// mixed into each of its tiles once: the same draws over a tile sign alike
// frame after frame as long as the draws elsewhere that cut their runs stay
// (a change elsewhere may mark a tile changed that did not, never the other
// way). A draw that lies wholly in the box an earlier one hides shows nothing:
// it is neither signed nor replayed (the largest such boxes are looked at).
template <class Deferral>
void SignTiles(Deferral& d, int planted) {
    const int tx = d.tiles_x, ty = d.tiles_y;
    std::fill(d.hash.begin(), d.hash.end(), 0x7E11ull);
    d.row_sig.assign(size_t(ty), 0x20E5ull);
    d.row_count.assign(size_t(ty), 0);
    uint64_t every = 0xE7E1ull, every_count = 0;
    TileSpan run{0, -1, 0, -1};  // the run under way (none: empty)
    uint64_t run_sig = 0;
    const auto flush = [&] {
        for (int r = run.r0; r <= run.r1; ++r) {
            const uint64_t n = d.row_count[size_t(r)];
            const uint64_t v = n ? Mix(run_sig, n) : run_sig;
            uint64_t* H = d.hash.data() + size_t(r) * size_t(tx);
            for (int c = run.c0; c <= run.c1; ++c) H[c] = Mix(H[c], v);
        }
        run = {0, -1, 0, -1};
    };
    HiddenBoxes hiding;
    for (size_t i = 0; i < d.ops.size(); ++i) {
        auto& op = d.ops[i];
        op.hidden = op.kind != kDeferCover && hiding.Hide(WCanvas::Box{op.bx0, op.by0, op.bx1, op.by1});
        if (op.Hides()) hiding.Add(WCanvas::Box{op.hx0, op.hy0, op.hx1, op.hy1});
        if (op.hidden) continue;
        if (int(i) == planted || (planted == WCanvas::kPlantSprites && op.kind == kDeferSprite)) continue;
        if (op.bx0 >= op.bx1 || op.by0 >= op.by1) continue;
        // (a kept canvas draw is signed by the source's pixels of this frame)
        const uint64_t sig = op.kind == kDeferCanvas ? Mix(op.sig, op.canvas->Version()) : op.sig;
        const TileSpan t = TilesOf(op.bx0, op.by0, op.bx1, op.by1);
        const bool row = t.c0 == 0 && t.c1 == tx - 1;
        if (row && t.r0 == 0 && t.r1 == ty - 1) {
            flush();
            every = Mix(every, sig);
            ++every_count;
            continue;
        }
        const uint64_t placed = every_count ? Mix(sig, every_count) : sig;
        if (row) {
            flush();
            for (int r = t.r0; r <= t.r1; ++r) {
                d.row_sig[size_t(r)] = Mix(d.row_sig[size_t(r)], placed);
                ++d.row_count[size_t(r)];
            }
            continue;
        }
        if (t.c0 != run.c0 || t.c1 != run.c1 || t.r0 != run.r0 || t.r1 != run.r1) {
            flush();
            run = t;
            run_sig = 0x4B1Dull;
        }
        run_sig = Mix(run_sig, placed);
    }
    flush();
    every = Mix(every, every_count);
    for (int r = 0; r < ty; ++r) {
        const uint64_t v = Mix(Mix(d.row_sig[size_t(r)], d.row_count[size_t(r)]), every);
        uint64_t* H = d.hash.data() + size_t(r) * size_t(tx);
        for (int c = 0; c < tx; ++c) H[c] = Mix(H[c], v);
    }
}

}  // namespace

uint64_t WCanvas::Deferral::PaletteSign(const uint16_t* p) {
    const uintptr_t a = reinterpret_cast<uintptr_t>(p);
    const size_t slot = ((a >> 4) ^ (a >> 11)) & (kPaletteSlots - 1);
    uint16_t* colours = palette_colours.data() + slot * 256;
    constexpr size_t kBytes = 256 * sizeof(uint16_t);
    if (palette_at[slot] != p || std::memcmp(colours, p, kBytes) != 0) {
        palette_at[slot] = p;
        std::memcpy(colours, p, kBytes);
        palette_sig[slot] = HashBytes(p, kBytes, 0x5A1E77E);
    }
    return palette_sig[slot];
}

void WCanvas::SetWholeCheckEvery(int n) { g_checkEvery.store(std::max(n, 0)); }
void WCanvas::SetWholeCheckCopyEvery(int n) { g_copyEvery.store(std::max(n, 0)); }
bool WCanvasWholeCheckOn() { return g_checkEvery.load(std::memory_order_relaxed) > 0; }
void WCanvas::PlantSkippedDraw(int nth) { g_plantedSkip.store(nth); }
void WCanvas::PlantKeptParts(bool on) { g_plantedKeep.store(on); }

void WCanvas::SetDeferred(bool on) {
    if (on == defer_) return;
    if (!on && deferral_ && deferral_->Recorded()) ReplayAll();
    defer_ = on;
    recorded_whole_ = false;
    if (on && !deferral_) deferral_ = std::make_unique<Deferral>();
    if (deferral_) deferral_->Forget();
}

WCanvas::ChangedTiles WCanvas::LastChanged() const {
    ChangedTiles t;
    if (!deferral_) return t;
    const Deferral& d = *deferral_;
    t.known = defer_ && d.changes_known;
    t.dirty = d.dirty.data();
    t.tiles_x = d.tiles_x;
    t.tiles_y = d.tiles_y;
    t.frame = d.clears;
    return t;
}

// ---------------------------------------------------------------- recording

WCanvas::DeferOp& WCanvas::Record(int kind, int x0, int y0, int x1, int y1) {
    Deferral& d = *deferral_;
    DeferOp& op = d.ops.emplace_back();
    op.kind = uint8_t(kind);
    op.bx0 = std::clamp(x0, 0, w_);
    op.by0 = std::clamp(y0, 0, h_);
    op.bx1 = std::clamp(x1, op.bx0, w_);
    op.by1 = std::clamp(y1, op.by0, h_);
    return op;
}

void WCanvas::SetHides(DeferOp& op, int64_t x0, int64_t y0, int64_t x1, int64_t y1) const {
    op.hx0 = int(std::clamp<int64_t>(x0, 0, w_));
    op.hy0 = int(std::clamp<int64_t>(y0, 0, h_));
    op.hx1 = int(std::clamp<int64_t>(x1, op.hx0, w_));
    op.hy1 = int(std::clamp<int64_t>(y1, op.hy0, h_));
    if (op.Hides()) deferral_->hiding.push_back(size_t(&op - deferral_->ops.data()));
}

bool WCanvas::HeldWhole(int x, int y, int w, int h) const {
    const int x0 = std::max(x, 0), y0 = std::max(y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(x) + std::max(w, 0), w_));
    const int y1 = int(std::min<int64_t>(int64_t(y) + std::max(h, 0), h_));
    if (x0 >= x1 || y0 >= y1) return true;  // nothing of it lies on the canvas
    if (!Deferring()) return RectCovered(x0, y0, x1 - x0, y1 - y0);
    // While deferring nothing is covered yet: the draws recorded say what they hide.
    const Deferral& d = *deferral_;
    for (const size_t i : d.hiding) {
        const DeferOp& op = d.ops[i];
        if (x0 >= op.hx0 && y0 >= op.hy0 && x1 <= op.hx1 && y1 <= op.hy1) return true;
    }
    return false;
}

WCanvas* WCanvas::MirrorForFrame(bool starts) {
    Deferral& d = *deferral_;
    if (d.mirroring) return d.mirror.get();
    if (d.compare_known) return nullptr;
    d.compare_known = true;
    const int every = g_checkEvery.load(std::memory_order_relaxed);
    if (every <= 0 || d.clears % uint64_t(every) != 0) return nullptr;
    // A copy compares no canvas it was not made for.
    if (wcanvas_copy::InCopy()) return nullptr;
    const size_t n = size_t(w_) * size_t(h_);
    // The kept parts are compared in a copy of the process at the frame's
    // start, after the cadence's count of frames that kept a part (every
    // frame while a keep is planted); the other frames are composed whole
    // beside the player's frame here, the kept parts' draws as recorded.
    const int copy_every = g_copyEvery.load(std::memory_order_relaxed);
    const bool planted = g_plantedKeep.load(std::memory_order_relaxed);
    if (starts && wcanvas_copy::Supported() &&
        (planted || (copy_every > 0 && d.kept_last && d.kept_unchecked + 1 >= uint64_t(copy_every))) &&
        d.shared.Reserve(n * sizeof(uint16_t))) {
        __atomic_store_n(&d.shared.Head()->done, 0u, __ATOMIC_RELAXED);
        const pid_t pid = wcanvas_copy::Fork();
        if (pid > 0) {
            // This process draws its frame once the copy is done: the two
            // never run at once (nor read a file both hold open at once), and
            // the pages the copy shared are this process's alone again when
            // it writes them (none is copied).
            d.copy_pid = pid;
            d.copy_ended = wcanvas_copy::Wait(pid, kCopyDeadlineMs);
            return nullptr;
        }
        // The copy (or, when the system made none, this process) composes whole.
        // The copy ends at this frame's end (FinishCopy); the alarm ends one
        // that hangs after its parent is gone.
        if (pid == 0) alarm(unsigned(kCopyDeadlineMs / 1000 + 10));
    }
    if (!d.mirror || d.mirror->GetW() != w_ || d.mirror->GetH() != h_) {
        d.mirror = std::make_unique<WCanvas>();
        if (!d.mirror->Create(w_, h_)) return nullptr;
    }
    // The whole composition starts from the same last frame.
    std::memcpy(d.mirror->pix_.data(), pix_.data(), n * sizeof(uint16_t));
    d.mirror->OpenAll();
    d.mirror->MoveTo(origin_x_, origin_y_);
    d.mirroring = true;
    return d.mirror.get();
}

void WCanvas::FrameStarts() {
    if (Deferring()) MirrorForFrame(true);
}

void WCanvas::FinishCopy(uint16_t pixel) {
    Deferral& d = *deferral_;
    WCanvas& m = *d.mirror;
    m.Clear(pixel);
    std::memcpy(d.shared.Data(), m.pix_.data(), size_t(w_) * size_t(h_) * sizeof(uint16_t));
    d.shared.Head()->moved = whole_check_.moved;
    __atomic_store_n(&d.shared.Head()->done, 1u, __ATOMIC_RELEASE);
    _exit(0);
}

void WCanvas::CompareWithCopy() {
    Deferral& d = *deferral_;
    const pid_t pid = std::exchange(d.copy_pid, 0);
    const wcanvas_copy::Ended& ended = d.copy_ended;
    const wcanvas_copy::Shared::Header& head = *d.shared.Head();
    if (!ended.finished || ended.signal != 0 || ended.exit_code != 0 ||
        __atomic_load_n(&head.done, __ATOMIC_ACQUIRE) != 1) {
        ++whole_check_.lost;
        whole_check_.lost_pid = int(pid);
        whole_check_.lost_killed = !ended.finished;
        whole_check_.lost_signal = ended.signal;
        whole_check_.lost_exit = ended.exit_code;
    } else {
        whole_check_.moved = std::max(whole_check_.moved, head.moved);
        ++whole_check_.copies;
        Compare(static_cast<const uint16_t*>(d.shared.Data()));
    }
    d.shared.Release();
}

void WCanvas::Compare(const uint16_t* B) {
    ++whole_check_.frames;
    const size_t n = size_t(w_) * size_t(h_);
    const uint16_t* A = pix_.data();
    if (std::memcmp(A, B, n * sizeof(uint16_t)) == 0) return;
    size_t i = 0;
    while (A[i] == B[i]) ++i;
    ++whole_check_.differing;
    whole_check_.x = int(i % size_t(w_));
    whole_check_.y = int(i / size_t(w_));
    whole_check_.ours = A[i];
    whole_check_.whole = B[i];
}

void WCanvas::DropCompare() {
    Deferral& d = *deferral_;
    d.compare_known = false;
    d.mirroring = false;
    d.copy_pid = 0;
}

void WCanvas::DeferObject(const WObject& obj, int mode) {
    const WSprite* s = obj.AsSprite();
    if (!s) {
        // Kept as the draws it makes.
        obj.DrawFunc(*this, pos_x_, pos_y_, mode);
        return;
    }
    const int64_t left = int64_t(pos_x_) - s->AnchorX(), top = int64_t(pos_y_) - s->AnchorY();
    const int64_t right = left + s->GetW(), bottom = top + s->GetH();
    if (right <= 0 || bottom <= 0 || left >= w_ || top >= h_) return;
    Deferral& d = *deferral_;
    const auto palette = [&d](const uint16_t* p) -> uint64_t { return p ? d.PaletteSign(p) : 0; };
    DeferOp& op = Record(kDeferSprite, int(std::max<int64_t>(left, 0)), int(std::max<int64_t>(top, 0)),
                         int(std::min<int64_t>(right, w_)), int(std::min<int64_t>(bottom, h_)));
    op.x = pos_x_;
    op.y = pos_y_;
    op.mode = uint8_t(mode);
    op.index = d.sprite_count++;
    if (op.index < d.sprites.size())
        d.sprites[op.index] = *s;
    else
        d.sprites.push_back(*s);
    // By its bytes, not where they lie: a figure's animation through frames
    // stored apart that hold the same picture (a standing pose) changes nothing.
    uint64_t h = Mix(kDeferSprite, s->DataSign());
    h = Mix(h, s->Size());
    h = Mix(h, s->Palette());
    h = Mix(h, palette(s->Palette()));
    h = Mix(h, Pair(s->GetW(), s->GetH()));
    h = Mix(h, Pair(s->AnchorX(), s->AnchorY()));
    h = Mix(h, Pair(pos_x_, pos_y_));
    // the user data counts only in the modes that read it
    h = Mix(h, Pair(mode, mode == 3 ? s->GetUserData() : 0));
    if (mode == 5) h = Mix(Mix(h, s->GetUserPalette()), palette(s->GetUserPalette()));
    op.sig = h;
    // A large picture drawn with its own shares hides what lies under its
    // opaque box (a window's background: the scene and HUD behind it). The
    // colour key (mode 4) leaves pixels of any colour out: no box.
    const bool own_shares = mode == 0 || mode == 1 || mode == 5 || (mode == 3 && s->GetUserData() >= 255);
    if (own_shares && int64_t(s->GetW()) * s->GetH() >= kCoverMinPixels) {
        const WSprite::Rect o = s->OpaqueBox();
        if (!o.Empty()) SetHides(op, left + o.x0, top + o.y0, left + o.x1, top + o.y1);
    }
    if (WCanvas* m = MirrorForFrame()) {
        m->SetPos(pos_x_, pos_y_);
        m->Draw(obj, mode);
    }
}

void WCanvas::DeferCanvas(const WCanvas& src, int mode, int src_alpha) {
    src.source_done_.store(true, std::memory_order_relaxed);
    const int64_t right = int64_t(pos_x_) + src.w_, bottom = int64_t(pos_y_) + src.h_;
    if (right <= 0 || bottom <= 0 || pos_x_ >= w_ || pos_y_ >= h_) return;
    DeferOp& op = Record(kDeferCanvas, std::max(pos_x_, 0), std::max(pos_y_, 0), int(std::min<int64_t>(right, w_)),
                         int(std::min<int64_t>(bottom, h_)));
    op.x = pos_x_;
    op.y = pos_y_;
    op.mode = uint8_t(mode);
    op.a = unsigned(src_alpha);
    op.canvas = &src;
    // The source's pixels are signed when the frame is composed.
    uint64_t h = Mix(kDeferCanvas, &src);
    h = Mix(h, Pair(src.w_, src.h_));
    h = Mix(h, Pair(pos_x_, pos_y_));
    op.sig = Mix(h, Pair(mode, mode == 3 ? src_alpha : 255));
    if (mode == 0) SetHides(op, pos_x_, pos_y_, right, bottom);
    if (WCanvas* m = MirrorForFrame()) {
        m->SetPos(pos_x_, pos_y_);
        m->Draw(src, mode, src_alpha);
    }
}

void WCanvas::DeferRect(int kind, int x0, int y0, int x1, int y1) {
    // A cover outside a rectangle can change any tile.
    DeferOp& op = kind == kDeferCover ? Record(kind, 0, 0, w_, h_) : Record(kind, x0, y0, x1, y1);
    op.x = x0;
    op.y = y0;
    op.w = x1;
    op.h = y1;
    op.sig = Mix(Mix(kind, Pair(x0, y0)), Pair(x1, y1));
    if (kind == kDeferOvl) SetHides(op, x0, y0, x1, y1);
    if (WCanvas* m = MirrorForFrame()) {
        if (kind == kDeferCover) {
            m->CoverOutside(x0, y0, x1 - x0, y1 - y0);
        } else {
            m->SetPos(x0, y0);
            m->SetOvlRect(x1 - x0, y1 - y0);
        }
    }
}

uint64_t WCanvas::Signature(const void* data, size_t n, uint64_t seed) { return HashBytes(data, n, seed); }

uint64_t WCanvas::SpanName(uint64_t pixels, size_t at) { return Mix(Mix(0x5BA7, pixels), uint64_t(at)) | 1; }

void WCanvas::DeferSpan(int x, int y, int n, const uint16_t* colours, uint16_t c, const uint8_t* alphas, unsigned a,
                        bool key, uint64_t name) {
    Deferral& d = *deferral_;
    const size_t at = colours ? d.Take(size_t(n) * 2) : kNone;
    const size_t at2 = alphas ? d.Take(size_t(n)) : kNone;
    DeferOp& op = RecordBlock(kDeferSpan, x, y, n, 1, c, a);
    op.key = key;
    op.data = at;
    op.data2 = at2;
    uint64_t h = Mix(op.sig, uint64_t(key) | uint64_t(colours != nullptr) << 1 | uint64_t(alphas != nullptr) << 2);
    // (a named span is signed by its name: see SpanName)
    if (colours) {
        std::memcpy(d.At(at), colours, size_t(n) * 2);
        if (!name) h = HashBytes(colours, size_t(n) * 2, h);
    }
    if (alphas) {
        std::memcpy(d.At(at2), alphas, size_t(n));
        if (!name) h = HashBytes(alphas, size_t(n), h);
    }
    op.sig = name ? Mix(h, name) : h;
    if (WCanvas* m = MirrorForFrame()) ComposeSpanOn(*m, x, y, n, colours, c, alphas, a, key);
}

WCanvas::DeferOp& WCanvas::RecordBlock(int kind, int x, int y, int w, int h, uint16_t c, unsigned a) {
    DeferOp& op =
        Record(kind, x, y, int(std::min<int64_t>(int64_t(x) + w, w_)), int(std::min<int64_t>(int64_t(y) + h, h_)));
    op.x = x;
    op.y = y;
    op.w = w;
    op.h = h;
    op.c = c;
    op.a = a;
    op.sig = Mix(Mix(Mix(kind, Pair(x, y)), Pair(w, h)), Pair(c, int(a)));
    return op;
}

void WCanvas::DeferCoverage(int x, int y, int w, int h, int stride, const uint8_t* coverage, const uint8_t* lut,
                            uint16_t c, unsigned a) {
    Deferral& d = *deferral_;
    const size_t at = d.Take(size_t(w) * size_t(h)), at2 = d.Take(256);
    for (int r = 0; r < h; ++r) std::memcpy(d.At(at) + size_t(r) * size_t(w), coverage + ptrdiff_t(r) * stride, w);
    std::memcpy(d.At(at2), lut, 256);
    DeferOp& op = RecordBlock(kDeferCoverage, x, y, w, h, c, a);
    op.data = at;
    op.data2 = at2;
    op.sig = HashBytes(lut, 256, HashBytes(d.At(at), size_t(w) * size_t(h), op.sig));
    if (WCanvas* m = MirrorForFrame()) m->ComposeCoverage(x, y, w, h, stride, coverage, lut, c, a);
}

void WCanvas::DeferMask(int x, int y, int w, int h, const MaskBlock& mask, uint16_t c, unsigned a) {
    Deferral& d = *deferral_;
    // Kept as rows `stride` apart after kMaskPad zeros, each row with its zeros
    // on both sides: where the block's own rows are no further apart than their
    // padding reaches, the block is copied as it lies.
    const bool as_it_lies = mask.stride >= w + kMaskPad && mask.stride <= w + 2 * kMaskPad;
    const int stride = as_it_lies ? mask.stride : w + kMaskPad;
    const size_t bytes = size_t(kMaskPad) + size_t(h - 1) * size_t(stride) + size_t(w) + kMaskPad;
    const size_t at = d.Take(bytes);
    uint8_t* dst = d.At(at);
    if (as_it_lies) {
        std::memcpy(dst, mask.alpha - kMaskPad, bytes);
    } else {
        std::memset(dst, 0, kMaskPad);
        for (int r = 0; r < h; ++r) {
            uint8_t* row = dst + kMaskPad + size_t(r) * size_t(stride);
            std::memcpy(row, mask.alpha + ptrdiff_t(r) * mask.stride, size_t(w));
            std::memset(row + w, 0, kMaskPad);
        }
    }
    DeferOp& op = RecordBlock(kDeferMask, x, y, w, h, c, a);
    op.stride = stride;
    op.data = at;
    // A named block is signed by its name: the same name, the same alphas.
    op.sig = mask.name ? Mix(Mix(op.sig, 0x4E414D45ull), mask.name) : HashBytes(dst, bytes, op.sig);
    if (WCanvas* m = MirrorForFrame()) m->ComposeMask(x, y, w, h, mask, c, a);
}

void WCanvas::DeferLines(int x, int y, const Line* lines, int count, unsigned alpha) {
    Deferral& d = *deferral_;
    // Each line's colours and alphas with their transparent padding; the
    // kept Line holds offsets into the arena for its arrays.
    const size_t at = d.Take(sizeof(Line) * size_t(count));
    int64_t left = INT64_MAX, right = INT64_MIN;
    uint64_t s = Mix(Mix(kDeferLines, Pair(x, y)), Pair(count, int(alpha)));
    for (int r = 0; r < count; ++r) {
        Line kept = lines[r];
        const size_t n = size_t(std::max(kept.length, 0)) + 2 * kLinePad;
        const size_t pix = d.Take(n * 2), al = d.Take(n);
        std::memcpy(d.At(pix), kept.pixels - kLinePad, n * 2);
        std::memcpy(d.At(al), kept.alphas - kLinePad, n);
        s = Mix(s, Pair(kept.offset, kept.length));
        s = Mix(s, Pair(kept.solid_from, kept.solid_to));
        s = HashBytes(d.At(pix), n * 2, s);
        s = HashBytes(d.At(al), n, s);
        kept.pixels = reinterpret_cast<const uint16_t*>(pix);
        kept.alphas = reinterpret_cast<const uint8_t*>(al);
        std::memcpy(d.At(at) + sizeof(Line) * size_t(r), &kept, sizeof(Line));
        if (kept.length > 0) {
            left = std::min<int64_t>(left, int64_t(x) + kept.offset);
            right = std::max<int64_t>(right, int64_t(x) + kept.offset + kept.length);
        }
    }
    if (left >= right) left = right = 0;
    DeferOp& op = Record(kDeferLines, int(std::clamp<int64_t>(left, 0, w_)), y, int(std::clamp<int64_t>(right, 0, w_)),
                         int(std::min<int64_t>(int64_t(y) + count, h_)));
    op.x = x;
    op.y = y;
    op.w = count;
    op.a = alpha;
    op.data = at;
    op.sig = s;
    if (WCanvas* m = MirrorForFrame()) m->ComposeLines(x, y, lines, count, alpha);
}

// ---------------------------------------------------------------- composing

thread_local WCanvasReplayCut g_replayCut;

WCanvas::Box WCanvas::DrawCut() const { return g_replayCut.canvas == this ? g_replayCut.box : Box{0, 0, w_, h_}; }

bool WCanvas::ReplayCuts(const DeferOp& op) {
    return op.kind == kDeferSprite || op.kind == kDeferCanvas || op.kind == kDeferOvl || op.kind == kDeferCoverage ||
           op.kind == kDeferMask || op.kind == kDeferLines;
}

// Each draw composes its pixels independently of the others around them, so a
// draw cut to a box leaves exactly the pixels in that box that drawing it whole
// would (masks and lines are cut to rows only: their rows keep their padding;
// a sprite's lines are cut at the clip's columns, which lie on groups of 8).
void WCanvas::ReplayOp(const DeferOp& op, const Box& clip, WCanvas* onto) {
    Deferral& d = *deferral_;
    WCanvas& t = onto ? *onto : *this;
    // rows y0..y1 - 1 of the draw's own rows from `top` on, h of them, cut to the clip
    const auto rows = [&clip](int top, int h, int* y0, int* y1) {
        *y0 = int(std::max<int64_t>(top, clip.y0));
        *y1 = int(std::min<int64_t>(int64_t(top) + h, clip.y1));
        return *y0 < *y1;
    };
    int y0 = 0, y1 = 0;
    switch (op.kind) {
        case kDeferSprite: {
            t.SetPos(op.x, op.y);
            const WCanvasReplayCut outer = g_replayCut;
            g_replayCut = {&t, clip};
            t.Draw(d.sprites[op.index], op.mode);
            g_replayCut = outer;
            break;
        }
        case kDeferCanvas: {
            const bool done = op.canvas->source_done_.load(std::memory_order_relaxed);
            t.SetPos(op.x, op.y);
            t.BeginDraw();
            t.DrawCanvasIn(*op.canvas, op.mode, int(op.a), clip);
            op.canvas->source_done_.store(done, std::memory_order_relaxed);
            break;
        }
        case kDeferOvl: {
            const int x0 = std::max(op.x, clip.x0), x1 = std::min(op.w, clip.x1);
            if (x0 >= x1 || !rows(op.y, op.h - op.y, &y0, &y1)) break;
            t.SetPos(x0, y0);
            t.SetOvlRect(x1 - x0, y1 - y0);
            break;
        }
        case kDeferCover: t.CoverOutside(op.x, op.y, op.w - op.x, op.h - op.y); break;
        case kDeferSpan: {
            const auto* colours = op.data == kNone ? nullptr : reinterpret_cast<const uint16_t*>(d.At(op.data));
            const uint8_t* alphas = op.data2 == kNone ? nullptr : d.At(op.data2);
            ComposeSpanOn(t, op.x, op.y, op.w, colours, op.c, alphas, op.a, op.key);
            break;
        }
        case kDeferCoverage: {
            const int x0 = std::max(op.x, clip.x0), x1 = int(std::min<int64_t>(int64_t(op.x) + op.w, clip.x1));
            if (x0 >= x1 || !rows(op.y, op.h, &y0, &y1)) break;
            const uint8_t* first = d.At(op.data) + size_t(y0 - op.y) * size_t(op.w) + size_t(x0 - op.x);
            t.ComposeCoverage(x0, y0, x1 - x0, y1 - y0, op.w, first, d.At(op.data2), op.c, op.a);
            break;
        }
        case kDeferMask:
            if (!rows(op.y, op.h, &y0, &y1)) break;
            t.ComposeMask(op.x, y0, op.w, y1 - y0,
                          MaskBlock{d.At(op.data) + kMaskPad + size_t(y0 - op.y) * size_t(op.stride), op.stride}, op.c,
                          op.a);
            break;
        case kDeferLines: {
            if (!rows(op.y, op.w, &y0, &y1)) break;
            const int first = y0 - op.y, count = y1 - y0;
            Line* lines = d.LinesFor(size_t(count));
            std::memcpy(lines, d.At(op.data) + sizeof(Line) * size_t(first), sizeof(Line) * size_t(count));
            for (int i = 0; i < count; ++i) {
                Line& ln = lines[i];
                ln.pixels = reinterpret_cast<const uint16_t*>(d.At(reinterpret_cast<size_t>(ln.pixels))) + kLinePad;
                ln.alphas = d.At(reinterpret_cast<size_t>(ln.alphas)) + kLinePad;
            }
            t.ComposeLines(op.x, y0, lines, count, op.a);
            break;
        }
        default: break;
    }
}

void WCanvas::ReplayAll() {
    Deferral& d = *deferral_;
    const int px = pos_x_, py = pos_y_;
    replaying_ = true;
    for (const DeferOp& op : d.ops) ReplayOp(op, Box{0, 0, w_, h_});
    replaying_ = false;
    pos_x_ = px;
    pos_y_ = py;
    d.DropBoth();
    DropCompare();
}

void WCanvas::ComposeRecorded(uint16_t pixel) {
    if (!deferral_) deferral_ = std::make_unique<Deferral>();
    Deferral& d = *deferral_;
    if (watcher_) {
        // A watched frame was drawn as it came.
        if (d.Recorded()) ReplayAll();
        FillUncovered(pixel);
        OpenAll();
        recorded_whole_ = false;
        d.changes_known = false;
        DropCompare();
        ++d.clears;
        return;
    }
    MirrorForFrame();  // a checked frame that drew nothing is compared too
    // The copy needs no composition of its own: the player's is this process's.
    if (d.mirroring && wcanvas_copy::InCopy()) FinishCopy(pixel);
    const int tx = (w_ + kTile - 1) / kTile, ty = (h_ + kTile - 1) / kTile;
    const size_t tiles = size_t(tx) * size_t(ty);
    bool whole = !recorded_whole_ || pixel != d.last_pixel;
    if (tx != d.tiles_x || ty != d.tiles_y) {
        d.tiles_x = tx;
        d.tiles_y = ty;
        d.hash.assign(tiles, 0);
        d.last_hash.assign(tiles, 0);
        d.dirty.assign(tiles, 1);
        whole = true;
    }
    // Each tile's signature: the draws over it, in their order (see SignTiles).
    const int planted = g_plantedSkip.load(std::memory_order_relaxed);
    SignTiles(d, planted);
    // each row of tiles' first and last changed column (none: tx and -1)
    d.first_dirty.assign(size_t(ty), tx);
    d.last_dirty.assign(size_t(ty), -1);
    bool any = false;
    for (int r = 0; r < ty; ++r) {
        const uint64_t* H = d.hash.data() + size_t(r) * size_t(tx);
        const uint64_t* L = d.last_hash.data() + size_t(r) * size_t(tx);
        uint8_t* D = d.dirty.data() + size_t(r) * size_t(tx);
        for (int c = 0; c < tx; ++c) {
            const bool dirty = whole || H[c] != L[c];
            D[c] = dirty;
            if (!dirty) continue;
            d.first_dirty[size_t(r)] = std::min(d.first_dirty[size_t(r)], c);
            d.last_dirty[size_t(r)] = c;
            any = true;
        }
    }
    d.hash.swap(d.last_hash);
    if (any) {
        if (!whole) {
            // The kept tiles are covered: the draws replayed leave them as they are.
            rem_whole_ = false;
            const int grouped = groups_ << kGroupShift;
            std::vector<uint64_t>& kept = d.kept;
            kept.resize(size_t(row_words_));
            for (int r = 0; r < ty; ++r) {
                std::fill(kept.begin(), kept.end(), 0);
                const uint8_t* D = d.dirty.data() + size_t(r) * size_t(tx);
                bool some = false;
                for (int c = 0; c < tx; ++c) {
                    if (D[c]) continue;
                    some = true;
                    for (int g = c * kTileGroups; g < std::min((c + 1) * kTileGroups, groups_); ++g)
                        kept[size_t(g >> 6)] |= uint64_t(1) << (g & 63);
                }
                if (!some) continue;
                const int y0 = r * kTile, y1 = std::min(h_, y0 + kTile);
                for (int y = y0; y < y1; ++y) {
                    const auto [P, R, F, O] = RowAt(y);
                    for (int k = 0; k < row_words_; ++k) {
                        F[k] |= kept[size_t(k)];
                        O[k] &= ~kept[size_t(k)];
                    }
                    for (int x = grouped; x < w_; ++x)
                        if (!D[x / kTile]) R[x] = 0;
                    if ((y >> kGroupShift) < bands_) band_stale_[size_t(y >> kGroupShift)] = 1;
                }
            }
        }
        const int px = pos_x_, py = pos_y_;
        const Box all{0, 0, w_, h_};
        // The frame's one canvas drawn whole and opaque (the pre-rendered
        // ground, under everything), when there is exactly one: see ReplayHeld.
        size_t held_op = kNone;
        for (size_t i = 0; i < d.ops.size(); ++i) {
            const DeferOp& op = d.ops[i];
            if (op.kind != kDeferCanvas || op.mode != 0) continue;
            if (held_op != kNone) {
                held_op = kNone;
                break;
            }
            held_op = i;
        }
        const bool held_reuse = !whole && held_op != kNone && held_.state == HeldCopy::kCleared &&
                                held_.src == d.ops[held_op].canvas &&
                                held_.version == d.ops[held_op].canvas->Version() && held_.x == d.ops[held_op].x &&
                                held_.y == d.ops[held_op].y;
        held_.state = HeldCopy::kNone;
        bool held_drawn = false;
        // The parts kept whole from the last frame, in the order of their
        // draws (they never lie inside one another).
        d.kept_parts.clear();
        for (size_t k = 0; k < d.parts.size(); ++k)
            if (d.parts[k].kept && d.parts[k].op1 > d.parts[k].op0) d.kept_parts.push_back(k);
        size_t next_kept = 0;
        const auto kept_part_at = [&](size_t i) -> const WCanvasRecord::Part* {
            while (next_kept < d.kept_parts.size() && d.parts[d.kept_parts[next_kept]].op0 < i) ++next_kept;
            if (next_kept < d.kept_parts.size() && d.parts[d.kept_parts[next_kept]].op0 == i)
                return &d.parts[d.kept_parts[next_kept]];
            return nullptr;
        };
        replaying_ = true;
        for (size_t i = 0; i < d.ops.size(); ++i) {
            const DeferOp& op = d.ops[i];
            if (i == held_op) {
                ReplayHeld(op, whole, held_reuse);
                held_drawn = true;
                continue;
            }
            if (whole) {
                if (!op.hidden) ReplayOp(op, all);
                continue;
            }
            // a part kept whole with no changed tile under its box has nothing to replay
            if (const WCanvasRecord::Part* part = kept_part_at(i)) {
                bool changed = false;
                if (part->bx0 < part->bx1 && part->by0 < part->by1) {
                    const TileSpan t = TilesOf(part->bx0, part->by0, part->bx1, part->by1);
                    for (int r = t.r0; r <= t.r1 && !changed; ++r) {
                        const uint8_t* D = d.dirty.data() + size_t(r) * size_t(tx);
                        for (int c = t.c0; c <= t.c1 && !changed; ++c) changed = D[c] != 0;
                    }
                }
                if (!changed) {
                    i = part->op1 - 1;
                    continue;
                }
            }
            if (op.hidden || op.bx0 >= op.bx1 || op.by0 >= op.by1) continue;
            // Only the changed tiles are open: a draw is cut to the changed
            // tiles of each row of tiles it touches, or replayed whole once.
            const TileSpan t = TilesOf(op.bx0, op.by0, op.bx1, op.by1);
            const bool cuts = ReplayCuts(op);
            bool touched = false;
            for (int r = t.r0; r <= t.r1 && !(touched && !cuts); ++r) {
                const uint8_t* D = d.dirty.data() + size_t(r) * size_t(tx);
                int c0 = std::max(t.c0, d.first_dirty[size_t(r)]), c1 = std::min(t.c1, d.last_dirty[size_t(r)]);
                while (c0 <= c1 && !D[c0]) ++c0;
                while (c1 >= c0 && !D[c1]) --c1;
                if (c0 > c1) continue;
                touched = true;
                if (cuts) ReplayOp(op, Box{c0 * kTile, r * kTile, (c1 + 1) * kTile, (r + 1) * kTile});
            }
            if (touched && !cuts) ReplayOp(op, all);
        }
        replaying_ = false;
        pos_x_ = px;
        pos_y_ = py;
        FillUncovered(pixel);
        OpenAll();
        if (held_drawn) held_.state = HeldCopy::kCleared;  // (OpenAll forgets it)
    }
    // (a frame that changed no tile left the pixels, and so what the held
    // canvas's groups hold, as they were)
    d.Done();
    d.changes_known = true;
    recorded_whole_ = true;
    d.last_pixel = pixel;
    ++d.clears;
    d.compare_known = false;
    // Frames that kept a part since the last copy (the cadence of the copies).
    d.kept_last = parts_kept_ > d.kept_before;
    d.kept_before = parts_kept_;
    if (d.copy_pid > 0) {
        d.kept_unchecked = 0;
        CompareWithCopy();
    } else if (d.kept_last) {
        ++d.kept_unchecked;
    }
    if (d.mirroring) {
        d.mirroring = false;
        WCanvas& m = *d.mirror;
        m.Clear(pixel);
        Compare(m.pix_.data());
    }
}

// The frame's one opaque canvas drawn whole, replayed into the changed tiles
// as DrawCanvasHeld draws it directly: a group that held the same source's
// pixels at the end of the last frame (same source, unchanged, at the same
// place) and is still open here, nothing drawn over it in front, is only
// marked covered, not copied again. The groups' record is kept over the
// frames: a kept tile's groups keep what they held, a changed tile's groups
// hold the source's pixels where they were open when it was drawn.
void WCanvas::ReplayHeld(const DeferOp& op, bool whole, bool reuse) {
    Deferral& d = *deferral_;
    const WCanvas& src = *op.canvas;
    const int x0 = std::max(op.x, 0), y0 = std::max(op.y, 0);
    const int x1 = int(std::min<int64_t>(int64_t(op.x) + src.w_, w_));
    const int y1 = int(std::min<int64_t>(int64_t(op.y) + src.h_, h_));
    const size_t words = size_t(row_words_) * size_t(h_);
    if (!reuse || held_.groups.size() != words) {
        reuse = false;
        held_.groups.assign(words, 0);
    }
    held_.src = &src;
    held_.version = src.Version();
    held_.x = op.x;
    held_.y = op.y;
    if (x0 >= x1 || y0 >= y1) return;
    // the groups wholly inside the columns drawn: [g0, g1)
    constexpr int kGroup = 1 << kGroupShift;
    const int g0 = std::min((x0 + kGroup - 1) >> kGroupShift, groups_), g1 = std::min(x1 >> kGroupShift, groups_);
    const bool done = src.source_done_.load(std::memory_order_relaxed);
    std::vector<uint64_t>& mask = d.kept;  // a row of tiles' changed groups within [g0, g1)
    mask.resize(size_t(row_words_));
    const TileSpan t = TilesOf(x0, y0, x1, y1);
    for (int r = t.r0; r <= t.r1; ++r) {
        const uint8_t* D = d.dirty.data() + size_t(r) * size_t(d.tiles_x);
        int c0 = t.c0, c1 = t.c1;
        if (!whole) {
            c0 = std::max(c0, d.first_dirty[size_t(r)]);
            c1 = std::min(c1, d.last_dirty[size_t(r)]);
            while (c0 <= c1 && !D[c0]) ++c0;
            while (c1 >= c0 && !D[c1]) --c1;
            if (c0 > c1) continue;
        }
        std::fill(mask.begin(), mask.end(), 0);
        for (int c = c0; c <= c1; ++c) {
            if (!whole && !D[c]) continue;
            for (int g = std::max(c * kTileGroups, g0); g < std::min((c + 1) * kTileGroups, g1); ++g)
                mask[size_t(g >> 6)] |= uint64_t(1) << (g & 63);
        }
        const int cx0 = std::max(x0, c0 * kTile), cx1 = std::min(x1, (c1 + 1) * kTile);
        const int ry0 = std::max(y0, r * kTile), ry1 = std::min(y1, (r + 1) * kTile);
        for (int y = ry0; y < ry1; ++y) {
            HoldRow(y, mask.data(), reuse);
            if (cx0 < cx1)
                ComposeCopy(cx0, y, cx1 - cx0, src.pix_.data() + size_t(y - op.y) * size_t(src.w_) + size_t(cx0 - op.x),
                            255);
        }
    }
    src.source_done_.store(done, std::memory_order_relaxed);
}

// ---------------------------------------------------------------- kept parts

WCanvas::Part::Part(WCanvas* canvas, uint64_t id, uint64_t key) : id_(id), key_(key) {
    if (!canvas || !canvas->Deferring()) return;
    canvas_ = canvas;
    Deferral& d = *canvas->deferral_;
    op0_ = d.ops.size();
    sprite0_ = d.sprite_count;
    arena0_ = d.arena_used;
    parts0_ = d.parts.size();
    if (!canvas->recorded_whole_ || !d.changes_known) return;
    const bool planted = g_plantedKeep.load(std::memory_order_relaxed);
    // Parts come in the same order frame after frame: the search starts after
    // the last one found.
    const std::vector<WCanvasRecord::Part>& last = d.last.parts;
    const size_t n = last.size();
    for (size_t i = 0, k = d.part_hint < n ? d.part_hint : 0; i < n; ++i, k = k + 1 < n ? k + 1 : 0)
        if (last[k].id == id && (last[k].key == key || planted)) {
            kept_ = &last[k];
            d.part_hint = k + 1;
            break;
        }
    if (!kept_) return;
    WCanvas* mirror = canvas->MirrorForFrame();
    // In the check's copy it is drawn anyway, into the whole composition; kept at the end.
    if (mirror && wcanvas_copy::InCopy()) return;
    const size_t from = d.ops.size();
    canvas->KeepPart(kept_);
    skip_ = true;
    // Composed whole here, as recorded: its drawing would change what it keeps.
    if (mirror) {
        const Box all{0, 0, canvas->w_, canvas->h_};
        for (size_t i = from; i < d.ops.size(); ++i) canvas->ReplayOp(d.ops[i], all, mirror);
    }
}

WCanvas::Part::~Part() {
    if (!canvas_ || skip_) return;
    Deferral& d = *canvas_->deferral_;
    if (kept_) {
        // A compared frame: what the caller drew went to the whole
        // composition; this frame composes the kept draws in their place.
        d.ops.resize(op0_);
        while (!d.hiding.empty() && d.hiding.back() >= op0_) d.hiding.pop_back();
        for (size_t i = sprite0_; i < d.sprite_count; ++i) d.sprites[i] = WSprite();
        d.sprite_count = sprite0_;
        d.arena_used = arena0_;
        d.parts.resize(parts0_);
        canvas_->KeepPart(kept_);
        return;
    }
    WCanvasRecord::Part& part = d.parts.emplace_back(
        WCanvasRecord::Part{id_, key_, op0_, d.ops.size(), sprite0_, d.sprite_count, arena0_, d.arena_used, parts0_});
    part.bx0 = canvas_->w_;
    part.by0 = canvas_->h_;
    for (size_t i = op0_; i < d.ops.size(); ++i) {
        const DeferOp& op = d.ops[i];
        if (op.bx0 >= op.bx1 || op.by0 >= op.by1) continue;
        part.bx0 = std::min(part.bx0, op.bx0);
        part.by0 = std::min(part.by0, op.by0);
        part.bx1 = std::max(part.bx1, op.bx1);
        part.by1 = std::max(part.by1, op.by1);
    }
}

void WCanvas::Part::NoteMoved() {
    if (canvas_ && kept_) ++canvas_->whole_check_.moved;
}

size_t WCanvas::PartsRecorded() const { return deferral_ ? deferral_->parts.size() : 0; }

void WCanvas::KeepPart(const void* part) {
    Deferral& d = *deferral_;
    WCanvasRecord& last = d.last;
    const WCanvasRecord::Part& p = *static_cast<const WCanvasRecord::Part*>(part);
    ++parts_kept_;
    const size_t op0 = d.ops.size(), sprite0 = d.sprite_count;
    const size_t arena0 = d.Take(p.arena1 - p.arena0);
    if (p.arena1 > p.arena0) std::memcpy(d.At(arena0), last.At(p.arena0), p.arena1 - p.arena0);
    // Offsets into the arena move with the copy; the sprites get this frame's slots.
    const size_t shift = arena0 - p.arena0;
    const auto moved = [shift](size_t at) { return at == kNone ? kNone : at + shift; };
    for (size_t i = p.op0; i < p.op1; ++i) {
        DeferOp& op = d.ops.emplace_back(last.ops[i]);
        if (op.Hides()) d.hiding.push_back(d.ops.size() - 1);
        switch (op.kind) {
            case kDeferSprite:
                op.index = d.sprite_count++;
                if (op.index < d.sprites.size())
                    d.sprites[op.index] = last.sprites[last.ops[i].index];
                else
                    d.sprites.push_back(last.sprites[last.ops[i].index]);
                break;
            case kDeferCanvas: op.canvas->source_done_.store(true, std::memory_order_relaxed); break;
            case kDeferSpan:
            case kDeferCoverage:
            case kDeferMask:
                op.data = moved(op.data);
                op.data2 = moved(op.data2);
                break;
            case kDeferLines:
                op.data = moved(op.data);
                for (int r = 0; r < op.w; ++r) {
                    Line ln;
                    uint8_t* at = d.At(op.data) + sizeof(Line) * size_t(r);
                    std::memcpy(&ln, at, sizeof ln);
                    ln.pixels = reinterpret_cast<const uint16_t*>(moved(reinterpret_cast<size_t>(ln.pixels)));
                    ln.alphas = reinterpret_cast<const uint8_t*>(moved(reinterpret_cast<size_t>(ln.alphas)));
                    std::memcpy(at, &ln, sizeof ln);
                }
                break;
            default: break;
        }
    }
    // The parts inside it (those that began after it and ended before it) are
    // kept with it, so that they can be kept alone later. (Telling them by
    // their ranges alone would count an empty neighbour at its edge as inside,
    // and copy it again every frame.)
    const size_t inner0 = d.parts.size(), at = size_t(&p - last.parts.data());
    for (size_t k = p.inner0; k < at; ++k) {
        WCanvasRecord::Part& in = d.parts.emplace_back(last.parts[k]);
        in.op0 = in.op0 - p.op0 + op0;
        in.op1 = in.op1 - p.op0 + op0;
        in.sprite0 = in.sprite0 - p.sprite0 + sprite0;
        in.sprite1 = in.sprite1 - p.sprite0 + sprite0;
        in.arena0 += shift;
        in.arena1 += shift;
        in.inner0 = in.inner0 - p.inner0 + inner0;
        in.kept = false;
    }
    WCanvasRecord::Part& kept = d.parts.emplace_back(p);
    kept.op0 = op0;
    kept.op1 = d.ops.size();
    kept.sprite0 = sprite0;
    kept.sprite1 = d.sprite_count;
    kept.arena0 = arena0;
    kept.arena1 = d.arena_used;
    kept.inner0 = inner0;
    kept.kept = true;
}
