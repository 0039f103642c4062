// The record of a deferring canvas's frame (see WCanvas::SetDeferred): one
// entry a drawing call, with a copy of what it draws from (or, for a sprite,
// a copy of the sprite; for a canvas, the canvas), the box it can change and
// a signature of what it draws there. Only the engine's canvas files include it.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WCanvasCopy.h"
#include "engine/WObject.h"

enum WCanvasDeferKind : uint8_t {
    kDeferSprite,    // sprites[index] at (x, y), `mode`
    kDeferCanvas,    // canvas at (x, y), `mode`, alpha `a`
    kDeferOvl,       // SetOvlRect over the box
    kDeferCover,     // CoverOutside the rectangle (x, y)..(w, h) as corners
    kDeferSpan,      // n = w pixels of row y: colours at data (or colour c), alphas at data2 (or none)
    kDeferCoverage,  // w x h coverage at data (rows w apart), lut at data2
    kDeferMask,      // w x h alphas at data, rows `stride` apart with kMaskPad zeros either side
    kDeferLines,     // w lines at data (Line with offsets for pointers)
};

struct WCanvas::DeferOp {
    uint8_t kind = 0;
    uint8_t mode = 0;
    bool key = false;
    bool hidden = false;  // lies wholly in the box an earlier draw hides (set as the frame is composed)
    uint16_t c = 0;
    int x = 0, y = 0, w = 0, h = 0, stride = 0;
    unsigned a = 0;
    const WCanvas* canvas = nullptr;
    size_t index = 0, data = 0, data2 = 0;
    int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the box it can change, clipped to the canvas
    // The box it hides whole, clipped to the canvas (empty: none): nothing
    // drawn after it shows there (an opaque picture's opaque box, a cover).
    int hx0 = 0, hy0 = 0, hx1 = 0, hy1 = 0;
    uint64_t sig = 0;
    bool Hides() const { return hx0 < hx1 && hy0 < hy1; }
};

// While a recorded sprite is replayed cut to a box of tiles: the canvas and
// the box, whose columns start and end on groups of 8 (or at the canvas's
// edge), that the sprite's lines compose (the rest is other boxes' replays).
struct WCanvasReplayCut {
    const WCanvas* canvas = nullptr;
    WCanvas::Box box;
};
extern thread_local WCanvasReplayCut g_replayCut;

// Whether the check of the changed-only composition is on (SetWholeCheckEvery).
bool WCanvasWholeCheckOn();

// A frame's record: its draws, the sprites they keep and the copies they
// draw from, and the kept parts among them (WCanvas::Part).
struct WCanvasRecord {
    std::vector<WCanvas::DeferOp> ops;
    std::vector<WSprite> sprites;  // the sprites drawn, slots reused frame to frame
    size_t sprite_count = 0;
    std::vector<uint64_t> arena;  // copies of what the spans, masks and lines draw
    size_t arena_used = 0;        // in bytes
    struct Part {
        uint64_t id = 0, key = 0;
        size_t op0 = 0, op1 = 0, sprite0 = 0, sprite1 = 0, arena0 = 0, arena1 = 0;
        size_t inner0 = 0;                       // the parts inside it are parts[inner0] up to itself
        int bx0 = 0, by0 = 0, bx1 = 0, by1 = 0;  // the box its draws can change (empty: none)
        bool kept = false;                       // taken whole from the last frame this frame
    };
    std::vector<Part> parts;     // in the order they ended (an inner part before its outer one)
    std::vector<size_t> hiding;  // the ops that hide a box (DeferOp::Hides), in their order

    // Drops what the frame recorded (the sprites' hold on their lines too).
    void Drop() {
        ops.clear();
        for (size_t i = 0; i < sprite_count; ++i) sprites[i] = WSprite();
        sprite_count = 0;
        arena_used = 0;
        parts.clear();
        hiding.clear();
    }
    // Room for `bytes` bytes (8-aligned) in the arena; returns its offset.
    size_t Take(size_t bytes) {
        const size_t at = arena_used;
        arena_used += (bytes + 7) & ~size_t(7);
        if (arena.size() * 8 < arena_used) arena.resize(std::max(arena.size() * 2, arena_used / 8 + 1024));
        return at;
    }
    uint8_t* At(size_t offset) { return reinterpret_cast<uint8_t*>(arena.data()) + offset; }
};

struct WCanvas::Deferral : WCanvasRecord {
    // The last composed frame's record, whose parts a frame may keep.
    WCanvasRecord last;
    // tiles: this frame's and the last frame's signature of the draws over each
    int tiles_x = 0, tiles_y = 0;
    std::vector<uint64_t> hash, last_hash;
    std::vector<uint64_t> row_sig, row_count;  // while signing: the draws over a whole row of tiles
    std::vector<uint8_t> dirty;
    std::vector<int> first_dirty, last_dirty;  // a row of tiles' first and last changed column
    uint16_t last_pixel = 0;
    bool changes_known = false;
    uint64_t clears = 0;
    // The palettes signed, by address, with the colours they held then: a
    // palette whose colours are still those is not signed again.
    static constexpr size_t kPaletteSlots = 128;
    std::array<const uint16_t*, kPaletteSlots> palette_at{};
    std::array<uint64_t, kPaletteSlots> palette_sig{};
    std::vector<uint16_t> palette_colours = std::vector<uint16_t>(kPaletteSlots * 256);
    uint64_t PaletteSign(const uint16_t* p);
    std::vector<uint64_t> kept;        // a row's kept groups, while composing
    size_t part_hint = 0;              // where the search for the next kept part starts
    std::vector<size_t> kept_parts;    // the parts kept whole, in the order of their draws, while composing
    std::vector<WCanvas::Line> lines;  // a replayed picture's lines
    WCanvas::Line* LinesFor(size_t n) {
        if (lines.size() < n) lines.resize(n);
        return lines.data();
    }
    // the whole composition the check compares with, drawn in the check's
    // copy of the process (mirroring there), and handed over in `shared`
    std::unique_ptr<WCanvas> mirror;
    bool mirroring = false;
    bool compare_known = false;  // this frame's first call of MirrorForFrame was made
    // the cadence of the copies: parts kept by the last frame, frames that
    // kept a part since the last copy
    uint64_t kept_before = 0, kept_unchecked = 0;
    bool kept_last = false;
    pid_t copy_pid = 0;  // the copy that drew this frame's whole composition
    wcanvas_copy::Ended copy_ended;
    wcanvas_copy::Shared shared;

    bool Recorded() const { return !ops.empty(); }
    // The frame is composed: its record becomes the last one, whose parts the
    // next frame may keep.
    void Done() {
        std::swap(static_cast<WCanvasRecord&>(*this), last);
        Drop();
    }
    // Drops this frame's record and the last one's.
    void DropBoth() {
        Drop();
        last.Drop();
    }
    // The pixels are no longer the last recorded frame's.
    void Forget() {
        DropBoth();
        changes_known = false;
    }
};
