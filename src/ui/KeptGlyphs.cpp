#include "ui/KeptGlyphs.h"

#include <algorithm>
#include <cstring>

#include "engine/GlyphObserver.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"

namespace {
// Draws made record by record where the picture could not be placed whole
// before it is tried again there.
constexpr int kRetryAfter = 32;
// Texts of fewer glyphs are drawn record by record: placing a picture of one
// or two costs more than drawing them.
constexpr int kFewestPlaced = 3;
// A picture far larger than a text's is not kept (its records are drawn).
constexpr int kMaxSide = 1024;

// The inked box of a glyph record drawn at (dx, dy), as DrawGlyphRecord draws
// it; false where it draws nothing.
struct InkBox {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};
bool InkOf(const WGlyph& g, int dx, int dy, InkBox& box) {
    if (!g.coverage || g.w <= 0 || g.h <= 0) return false;
    if (g.ink_stale) g.FindInk();
    const int bw = g.ink_x1 - g.ink_x0, bh = g.ink_y1 - g.ink_y0;
    if (bw <= 0 || bh <= 0 || g.ink_stride < bw + WCanvas::kMaskPad ||
        g.ink_mask.size() < size_t(WCanvas::kMaskPad) + size_t(bh) * size_t(g.ink_stride))
        return false;
    box.x0 = dx + g.left + g.ink_x0;
    box.y0 = dy + g.top + g.ink_y0;
    box.x1 = box.x0 + bw;
    box.y1 = box.y0 + bh;
    return true;
}
// The glyph's alpha at (x, y) inside its inked box `box`.
uint8_t InkAt(const WGlyph& g, const InkBox& box, int x, int y) {
    return g.ink_mask[size_t(WCanvas::kMaskPad) + size_t(y - box.y0) * size_t(g.ink_stride) + size_t(x - box.x0)];
}
// A block of alphas wider than this many times its glyphs' own inks is cut
// (its blank would cost more to record than the draws it saves).
constexpr int64_t kBlockSlack = 2;
}  // namespace

void KeptGlyphs::Start(int maxPieces) {
    Clear();
    max_pieces_ = std::max(maxPieces, 0);
    count_ = 0;
}

void KeptGlyphs::Clear() {
    count_ = -1;
    moved_ = false;
    composed_ = false;
    blocked_ = false;
    refused_count_ = refused_next_ = refused_draws_ = 0;
    picture_.Clear();
}

void KeptGlyphs::Add(const WChar& glyph, int dx, int dy) {
    if (const WGlyph* rec = glyph.Glyph()) AddRecord(*rec, dx, dy, glyph.Pixel());
}

void KeptGlyphs::AddRecord(const WGlyph& rec, int dx, int dy, uint16_t pixel) {
    if (count_ < 0) return;
    if (count_ >= max_pieces_) {
        count_ = -1;  // too long to keep
        return;
    }
    if (size_t(count_) < pieces_.size())
        pieces_[size_t(count_)] = Piece{&rec, rec.serial, dx, dy, pixel};
    else
        pieces_.push_back(Piece{&rec, rec.serial, dx, dy, pixel});
    ++count_;
}

void KeptGlyphs::EndAt(int dx, int dy) {
    moved_ = true;
    end_dx_ = dx;
    end_dy_ = dy;
}

bool KeptGlyphs::Current() const {
    for (int i = 0; i < count_; ++i)
        if (pieces_[size_t(i)].rec->serial != pieces_[size_t(i)].serial) return false;
    return count_ >= 0;
}

void KeptGlyphs::Draw(WCanvas& canvas, int x, int y) {
    if (count_ >= 0 && count_ < kFewestPlaced) {
        if (canvas.IsValid()) DrawPieces(canvas, x, y);
    } else if (count_ >= 0 && canvas.IsValid() && canvas.Deferring()) {
        if (!blocked_) {
            MakeBlocks();
            blocked_ = true;
        }
        DrawBlocks(canvas, x, y);
    } else if (count_ >= 0 && canvas.IsValid()) {
        if (!composed_) {
            Compose();
            composed_ = true;
        }
        const bool retry = !Refused(x, y);
        if (!picture_.Empty() && retry && (picture_.Place(canvas, x, y) || PlaceAround(canvas, x, y))) {
            // A watcher of the glyphs drawn sees the kept letters as if drawn one by one.
            if (g_glyphDrawObserver)
                for (int i = 0; i < count_; ++i) {
                    const Piece& p = pieces_[size_t(i)];
                    g_glyphDrawObserver(canvas, *p.rec, x + p.dx, y + p.dy, p.pixel);
                }
        } else {
            if (!picture_.Empty() && retry) {
                refused_[refused_next_] = {x, y};
                refused_next_ = (refused_next_ + 1) % kRefusedPlaces;
                refused_count_ = std::min(refused_count_ + 1, kRefusedPlaces);
            }
            DrawPieces(canvas, x, y);
        }
    }
    if (moved_) canvas.SetPos(x + end_dx_, y + end_dy_);
}

bool KeptGlyphs::Refused(int x, int y) {
    for (int i = 0; i < refused_count_; ++i) {
        if (refused_[i].x != x || refused_[i].y != y) continue;
        if (++refused_draws_ < kRetryAfter) return true;
        refused_count_ = refused_next_ = refused_draws_ = 0;  // tried again everywhere
        return false;
    }
    return false;
}

void KeptGlyphs::DrawPieces(WCanvas& canvas, int x, int y) const {
    for (int i = 0; i < count_; ++i) {
        const Piece& p = pieces_[size_t(i)];
        canvas.BeginDraw();
        DrawGlyphRecord(canvas, *p.rec, x + p.dx, y + p.dy, p.pixel, 255);
    }
}

bool KeptGlyphs::Overlap(const Piece& a, const Piece& b) const {
    InkBox ba, bb;
    if (!InkOf(*a.rec, a.dx, a.dy, ba) || !InkOf(*b.rec, b.dx, b.dy, bb)) return false;
    const int x0 = std::max(ba.x0, bb.x0), x1 = std::min(ba.x1, bb.x1);
    const int y0 = std::max(ba.y0, bb.y0), y1 = std::min(ba.y1, bb.y1);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (InkAt(*a.rec, ba, x, y) != 0 && InkAt(*b.rec, bb, x, y) != 0) return true;
    return false;
}

void KeptGlyphs::MakeBlocks() {
    blocks_.clear();
    block_alphas_.clear();
    // Each glyph joins the latest block of its colour that it can be drawn in
    // at that block's turn: one whose glyphs, and those of every block after
    // it, ink none of its pixels (drawn earlier than its own turn, it then
    // changes no pixel another glyph draws on before it), while the block stays
    // mostly inked; else it starts a block of its own.
    struct Forming {
        InkBox box;
        int64_t inked;
        uint16_t pixel;
        int first, last;  // its glyphs, chained by next[]
    };
    std::vector<Forming> forming;
    std::vector<int> next(size_t(count_), -1);
    for (int i = 0; i < count_; ++i) {
        const Piece& p = pieces_[size_t(i)];
        InkBox b;
        if (!InkOf(*p.rec, p.dx, p.dy, b)) continue;  // draws nothing
        const int64_t own = int64_t(b.x1 - b.x0) * (b.y1 - b.y0);
        int into = -1;
        for (int k = int(forming.size()) - 1; k >= 0 && into < 0; --k) {
            Forming& f = forming[size_t(k)];
            bool shared = false;
            for (int j = f.first; j >= 0 && !shared; j = next[size_t(j)]) shared = Overlap(pieces_[size_t(j)], p);
            if (shared) break;
            if (f.pixel != p.pixel) continue;
            const InkBox grown{std::min(f.box.x0, b.x0), std::min(f.box.y0, b.y0), std::max(f.box.x1, b.x1),
                               std::max(f.box.y1, b.y1)};
            if (int64_t(grown.x1 - grown.x0) * (grown.y1 - grown.y0) > kBlockSlack * (f.inked + own) ||
                grown.x1 - grown.x0 > kMaxSide || grown.y1 - grown.y0 > kMaxSide)
                continue;
            f.box = grown;
            f.inked += own;
            next[size_t(f.last)] = i;
            f.last = i;
            into = k;
        }
        if (into < 0) forming.push_back(Forming{b, own, p.pixel, i, i});
    }
    const int pad = WCanvas::kMaskPad;
    for (const Forming& f : forming) {
        Block block{f.box.x0,
                    f.box.y0,
                    f.box.x1 - f.box.x0,
                    f.box.y1 - f.box.y0,
                    0,
                    block_alphas_.size(),
                    f.pixel,
                    WGlyph::NewInkName()};
        block.stride = block.w + pad;
        block_alphas_.resize(block_alphas_.size() + size_t(pad) + size_t(block.h) * size_t(block.stride), 0);
        uint8_t* rows = block_alphas_.data() + block.at + pad;
        for (int j = f.first; j >= 0; j = next[size_t(j)]) {
            const Piece& p = pieces_[size_t(j)];
            InkBox b;
            InkOf(*p.rec, p.dx, p.dy, b);
            for (int y = b.y0; y < b.y1; ++y)
                for (int x = b.x0; x < b.x1; ++x)
                    if (const uint8_t a = InkAt(*p.rec, b, x, y))
                        rows[size_t(y - f.box.y0) * size_t(block.stride) + size_t(x - f.box.x0)] = a;
        }
        blocks_.push_back(block);
    }
}

void KeptGlyphs::DrawBlocks(WCanvas& canvas, int x, int y) const {
    // A watcher of the glyphs drawn sees them one by one, as DrawGlyphRecord shows them.
    if (g_glyphDrawObserver)
        for (int i = 0; i < count_; ++i) {
            const Piece& p = pieces_[size_t(i)];
            const WGlyph& g = *p.rec;
            if (g.coverage && g.w > 0 && g.h > 0) g_glyphDrawObserver(canvas, g, x + p.dx, y + p.dy, p.pixel);
        }
    canvas.BeginDraw();
    for (const Block& b : blocks_) {
        const int64_t bx = int64_t(x) + b.dx, by = int64_t(y) + b.dy;
        if (bx >= canvas.GetW() || by >= canvas.GetH() || bx + b.w <= 0 || by + b.h <= 0) continue;
        canvas.ComposeMask(int(bx), int(by), b.w, b.h,
                           {block_alphas_.data() + b.at + WCanvas::kMaskPad, b.stride, b.name}, b.pixel, 255);
    }
}

bool KeptGlyphs::PlaceAround(WCanvas& canvas, int x, int y) const {
    const WCanvas::Box box = picture_.PartlyCoveredUnder(canvas, x, y);
    if (box.Empty()) {
        picture_.PlaceOutside(canvas, x, y, box);
        return true;
    }
    // Where it meets partly covered pixels its glyphs are drawn, cut to the
    // box: while that box is no more than half the picture (past that, drawing
    // the glyphs whole costs no more).
    if (2 * int64_t(box.x1 - box.x0) * (box.y1 - box.y0) > picture_.Area()) return false;
    picture_.PlaceOutside(canvas, x, y, box);
    DrawPiecesIn(canvas, x, y, box);
    return true;
}

void KeptGlyphs::DrawPiecesIn(WCanvas& canvas, int x, int y, const WCanvas::Box& box) const {
    for (int i = 0; i < count_; ++i) {
        const Piece& p = pieces_[size_t(i)];
        const WGlyph& g = *p.rec;
        if (!g.coverage || g.w <= 0 || g.h <= 0) continue;
        if (g.ink_stale) g.FindInk();
        // As DrawGlyphRecord draws the glyph's inked box, cut to the box.
        const int bw = g.ink_x1 - g.ink_x0, bh = g.ink_y1 - g.ink_y0;
        if (bw <= 0 || bh <= 0 || g.ink_stride < bw + WCanvas::kMaskPad ||
            g.ink_mask.size() < size_t(WCanvas::kMaskPad) + size_t(bh) * size_t(g.ink_stride))
            continue;
        const int64_t gx = int64_t(x) + p.dx + g.left + g.ink_x0, gy = int64_t(y) + p.dy + g.top + g.ink_y0;
        const int64_t x0 = std::max<int64_t>(gx, box.x0), y0 = std::max<int64_t>(gy, box.y0);
        const int64_t x1 = std::min<int64_t>(gx + bw, box.x1), y1 = std::min<int64_t>(gy + bh, box.y1);
        if (x0 >= x1 || y0 >= y1) continue;
        const uint8_t* first = g.ink_mask.data() + WCanvas::kMaskPad + (y0 - gy) * g.ink_stride + (x0 - gx);
        canvas.ComposeMask(int(x0), int(y0), int(x1 - x0), int(y1 - y0), {first, g.ink_stride}, p.pixel, 255);
    }
}

void KeptGlyphs::Compose() {
    picture_.Clear();
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool any = false;
    for (int i = 0; i < count_; ++i) {
        const Piece& p = pieces_[size_t(i)];
        const WGlyph& g = *p.rec;
        if (g.ink_stale) g.FindInk();
        if (!g.coverage || g.ink_x1 <= g.ink_x0 || g.ink_y1 <= g.ink_y0) continue;
        const int bx = p.dx + g.left + g.ink_x0, by = p.dy + g.top + g.ink_y0;
        const int ex = p.dx + g.left + g.ink_x1, ey = p.dy + g.top + g.ink_y1;
        if (!any) {
            x0 = bx, y0 = by, x1 = ex, y1 = ey;
            any = true;
        } else {
            x0 = std::min(x0, bx), y0 = std::min(y0, by), x1 = std::max(x1, ex), y1 = std::max(y1, ey);
        }
    }
    if (!any || x1 - x0 > kMaxSide || y1 - y0 > kMaxSide) return;
    WCanvas scratch(x1 - x0, y1 - y0);
    if (!scratch.IsValid()) return;
    // (a watcher of the glyphs drawn sees them where the picture goes, not here)
    const GlyphDrawObserver observer = g_glyphDrawObserver;
    g_glyphDrawObserver = nullptr;
    for (int i = 0; i < count_; ++i) {
        const Piece& p = pieces_[size_t(i)];
        DrawGlyphRecord(scratch, *p.rec, p.dx - x0, p.dy - y0, p.pixel, 255);
    }
    g_glyphDrawObserver = observer;
    picture_.Take(scratch, x0, y0);
}

// ---------------------------------------------------------------- glyphs seen

namespace {
// What a GlyphsSeen keeps into: its glyphs, the canvas drawn on and the place.
KeptGlyphs* g_seenInto = nullptr;
const WCanvas* g_seenCanvas = nullptr;
int g_seenX = 0, g_seenY = 0;
void KeepSeenGlyph(WCanvas& canvas, const WGlyph& glyph, int x, int y, uint16_t pixel) {
    if (g_seenInto && &canvas == g_seenCanvas) g_seenInto->AddRecord(glyph, x - g_seenX, y - g_seenY, pixel);
}
// Where the canvas's position is put before the draws are kept, so that a
// position they leave can be told from one they do not touch.
constexpr int kUntouched = -0x40000000;
}  // namespace

GlyphsSeen::GlyphsSeen(KeptGlyphs* keep, WCanvas& canvas, int x, int y)
    : keep_(keep), canvas_(canvas), x_(x), y_(y), pos_x_(canvas.PosX()), pos_y_(canvas.PosY()) {
    if (!keep_) return;
    if (g_glyphDrawObserver) {  // someone else looks on: drawn, not kept
        keep_->Clear();
        keep_ = nullptr;
        return;
    }
    g_seenInto = keep_;
    g_seenCanvas = &canvas;
    g_seenX = x;
    g_seenY = y;
    g_glyphDrawObserver = KeepSeenGlyph;
    canvas.SetPos(kUntouched, kUntouched);
}

GlyphsSeen::~GlyphsSeen() {
    if (!keep_) return;
    g_glyphDrawObserver = nullptr;
    g_seenInto = nullptr;
    g_seenCanvas = nullptr;
    if (canvas_.PosX() == kUntouched && canvas_.PosY() == kUntouched)
        canvas_.SetPos(pos_x_, pos_y_);
    else
        keep_->EndAt(canvas_.PosX() - x_, canvas_.PosY() - y_);
}

// ---------------------------------------------------------------- composed pictures

void ComposedPicture::Take(WCanvas& scratch, int x0, int y0) {
    Clear();
    const int sw = scratch.GetW(), sh = scratch.GetH();
    const uint8_t* shares = scratch.Remaining();
    // the box of what was drawn
    int bx0 = sw, by0 = sh, bx1 = 0, by1 = 0;
    for (int r = 0; r < sh; ++r)
        for (int k = 0; k < sw; ++k)
            if (shares[size_t(r) * size_t(sw) + size_t(k)] != 255) {
                bx0 = std::min(bx0, k), bx1 = std::max(bx1, k + 1);
                by0 = std::min(by0, r), by1 = std::max(by1, r + 1);
            }
    if (bx0 >= bx1 || bx1 - bx0 > kMaxSide || by1 - by0 > kMaxSide) return;
    const int w = bx1 - bx0, h = by1 - by0, pad = WCanvas::kMaskPad;
    stride_ = w + 2 * pad;
    const size_t size = size_t(stride_) * size_t(h) + size_t(2 * pad);
    pixels_.assign(size, 0);
    shares_.assign(size, 255);
    for (int r = 0; r < h; ++r) {
        const size_t at = size_t(pad) + size_t(r) * size_t(stride_);
        const size_t from = size_t(by0 + r) * size_t(sw) + size_t(bx0);
        std::memcpy(&pixels_[at], scratch.Pixels() + from, size_t(w) * 2);
        std::memcpy(&shares_[at], shares + from, size_t(w));
    }
    x_ = x0 + bx0;
    y_ = y0 + by0;
    w_ = w;
    h_ = h;
}

bool ComposedPicture::Place(WCanvas& canvas, int x, int y) const {
    return canvas.PlaceComposed(x + x_, y + y_, w_, h_, Block());
}

WCanvas::Box ComposedPicture::PartlyCoveredUnder(WCanvas& canvas, int x, int y) const {
    return canvas.PartlyCoveredUnder(x + x_, y + y_, w_, h_, Block());
}

void ComposedPicture::PlaceOutside(WCanvas& canvas, int x, int y, const WCanvas::Box& box) const {
    canvas.PlaceComposedOutside(x + x_, y + y_, w_, h_, Block(), box);
}

WCanvas::ComposedBlock ComposedPicture::Block() const {
    return {pixels_.data() + WCanvas::kMaskPad, shares_.data() + WCanvas::kMaskPad, stride_};
}

// ---------------------------------------------------------------- kept texts

uint64_t KeptTexts::Hash(const TextCall& call, size_t length) {
    // eight bytes at a time, each step a multiplication
    uint64_t h = 0x9E3779B97F4A7C15ull * (length + 1);
    const auto mix = [&h](uint64_t v) {
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 32;
    };
    mix(uint64_t(call.drawer) << 32 | call.colour);
    mix(uint64_t(reinterpret_cast<uintptr_t>(call.font)));
    mix(uint64_t(reinterpret_cast<uintptr_t>(call.second_font)));
    mix(uint64_t(uint32_t(call.layout[0])) << 32 | uint32_t(call.layout[1]));
    mix(uint64_t(uint32_t(call.layout[2])) << 32 | uint32_t(call.layout[3]));
    mix(uint64_t(uint32_t(call.layout[4])) << 32 | uint32_t(call.layout[5]));
    size_t i = 0;
    for (; i + 8 <= length; i += 8) {
        uint64_t v;
        std::memcpy(&v, call.text + i, sizeof v);
        mix(v);
    }
    if (i < length) {
        uint64_t v = 0;
        std::memcpy(&v, call.text + i, length - i);
        mix(v);
    }
    return h;
}

bool KeptTexts::Matches(const Slot& slot, const TextCall& call, uint64_t hash, size_t length) const {
    const TextCall& k = slot.call;
    return slot.taken && slot.hash == hash && k.drawer == call.drawer && k.font == call.font &&
           k.second_font == call.second_font && k.colour == call.colour &&
           std::equal(std::begin(k.layout), std::end(k.layout), std::begin(call.layout)) &&
           slot.generations[0] == (call.font ? call.font->Generation() : 0) &&
           slot.generations[1] == (call.second_font ? call.second_font->Generation() : 0) &&
           std::memcmp(slot.text, call.text, length) == 0 && slot.text[length] == 0;
}

KeptGlyphs* KeptTexts::Find(const TextCall& call) {
    if (slots_.empty() || !call.text) return nullptr;
    const size_t length = strnlen(call.text, kMaxTextBytes + 1);
    if (length > size_t(kMaxTextBytes)) return nullptr;
    const uint64_t hash = Hash(call, length);
    const size_t base = size_t(hash % (kSlots / kWays)) * kWays;
    for (size_t s = base; s < base + kWays; ++s) {
        if (hashes_[s] != hash) continue;  // (the slot itself is not read)
        Slot& slot = slots_[s];
        if (!Matches(slot, call, hash, length)) continue;
        if (!slot.glyphs.Current()) return nullptr;
        slot.used = ++clock_;
        return &slot.glyphs;
    }
    return nullptr;
}

KeptGlyphs* KeptTexts::Keep(const TextCall& call) {
    if (!call.text) return nullptr;
    const size_t length = strnlen(call.text, kMaxTextBytes + 1);
    if (length > size_t(kMaxTextBytes)) return nullptr;
    if (slots_.empty()) {
        slots_.resize(kSlots);
        hashes_.assign(kSlots, 0);
    }
    const uint64_t hash = Hash(call, length);
    const size_t base = size_t(hash % (kSlots / kWays)) * kWays;
    // the call's own slot, else a free one, else the one used longest ago
    Slot* slot = nullptr;
    for (size_t s = base; s < base + kWays && !slot; ++s)
        if (Matches(slots_[s], call, hash, length)) slot = &slots_[s];
    for (size_t s = base; s < base + kWays && !slot; ++s)
        if (!slots_[s].taken) slot = &slots_[s];
    if (!slot) {
        slot = &slots_[base];
        for (size_t s = base + 1; s < base + kWays; ++s)
            if (int32_t(slots_[s].used - slot->used) < 0) slot = &slots_[s];
    }
    slot->hash = hash;
    hashes_[size_t(slot - slots_.data())] = hash;
    slot->call = call;
    std::memcpy(slot->text, call.text, length);
    slot->text[length] = 0;
    slot->call.text = slot->text;
    slot->generations[0] = call.font ? call.font->Generation() : 0;
    slot->generations[1] = call.second_font ? call.second_font->Generation() : 0;
    slot->used = ++clock_;
    slot->taken = true;
    slot->glyphs.Start(kMaxPieces);
    return &slot->glyphs;
}

void KeptTexts::Release() {
    slots_.clear();
    slots_.shrink_to_fit();
    hashes_.clear();
    hashes_.shrink_to_fit();
}

KeptTexts& SharedKeptTexts() {
    static thread_local KeptTexts texts;
    return texts;
}

bool DrawKeptText(WCanvas& canvas, const TextCall& call, int x, int y, KeptGlyphs** keep) {
    KeptTexts& texts = SharedKeptTexts();
    *keep = nullptr;
    if (!texts.Keeping()) return false;
    if (KeptGlyphs* kept = texts.Find(call)) {
        kept->Draw(canvas, x, y);
        return true;
    }
    *keep = texts.Keep(call);
    return false;
}
