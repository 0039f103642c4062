// WCanvas: an RGB565 drawing area composed front to back.
//
// Every pixel keeps its colour and the share of it that is still uncovered
// (255 = nothing drawn there yet this frame, 0 = fully covered). What is drawn
// first at a pixel stays on top: an opaque draw covers the pixel, a blended draw
// (alpha a of 255) adds a/255 of the remaining share under what is there and
// leaves the rest uncovered, so later draws show through in that share.
//
// A frame ends with Clear(pixel): whatever is still uncovered takes that colour,
// and the canvas starts a new frame with every pixel uncovered. The colours stay
// until something new is drawn over them, so the composed frame can be presented
// or used as a draw source after Clear. Reset starts a new frame without filling.
//
// A canvas drawn onto another one (canvas-to-canvas Draw) has served its frame:
// the next draw onto it starts a new frame first, as Reset would. So a picture
// composed once (the pre-rendered ground) can be placed every frame and then be
// composed again without an explicit Reset.
//
// Inside, each row is cut into groups of 8 pixels, and two bits per group say
// "all covered" and "all still open". Draws skip covered groups whole (and the
// sprite draws skip lines and runs that fall only on them), fill open groups
// without reading shares, and do share arithmetic only where a group is mixed,
// eight pixels at once. The shares of open and covered groups are not stored
// one by one; Remaining and RemainingAt give the true values.
//
// All drawing clips to the canvas. The canvas may be drawn on from one thread at
// a time; a canvas one thread draws while another reads a different canvas is fine.
#pragma once
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/WTypes.h"
#include "engine/ZeroedArray.h"

class WObject;

class WCanvas {
public:
    WCanvas();
    WCanvas(int w, int h);
    virtual ~WCanvas();
    WCanvas(const WCanvas&) = delete;
    WCanvas& operator=(const WCanvas&) = delete;

    bool Create(int w, int h);
    void Destroy();
    bool IsValid() const { return w_ > 0 && h_ > 0; }
    int GetW() const { return w_; }
    int GetH() const { return h_; }

    // Change marking. `change` is the change (redraw) flag the drawers save, set
    // and restore (0 lowered, 1 raised, 2 raised for an animated piece);
    // `all_change` is the mark that the whole canvas must be recomposed this frame.
    // The canvas keeps them as state; what a frame recomposes a deferring canvas
    // finds from the draws themselves (see SetDeferred).
    uint8_t change = 0;
    uint8_t all_change = 0;
    void Change() { change = 1; }
    void UnChange() { change = 0; }
    void AllChange() {
        all_change = 1;
        change = 1;
    }

    // Position of the next draw, in canvas pixels.
    void SetPos(int x, int y) {
        pos_x_ = x;
        pos_y_ = y;
    }
    int PosX() const { return pos_x_; }
    int PosY() const { return pos_y_; }

    // Draws an object at the current position. Modes:
    //   0 opaque (the object's own transparency kept), 1 glyph (coverage x colour),
    //   3 blended by the object's user data (alpha 0..255), 4 colour key 0xF81F
    //   (pixels of that colour are transparent), 5 palette given by the object's
    //   user data (sprites only; otherwise drawn as mode 0).
    void Draw(const WObject& obj, int mode = 0);
    // Same as Draw; flat ground pieces use it.
    void DrawEx(const WObject& obj, int mode = 0);
    // Draws the composed pixels of another canvas at the current position
    // (mode 0 opaque, mode 3 blended by `src_alpha`). The source's frame is done
    // (see above); drawing a canvas onto itself does nothing.
    void Draw(const WCanvas& src, int mode = 0, int src_alpha = 255);

    // Declares the w x h rectangle at the current position covered: nothing drawn
    // later in this frame shows there.
    void SetOvlRect(int w, int h);
    // Whether nothing drawn from now on in this frame would show anywhere in
    // the w x h rectangle at (x, y) (clipped to the canvas): it is held whole
    // by what was drawn so far. While deferring, by what the draws recorded
    // hide (a cover, an opaque canvas, the opaque box of a large picture drawn
    // with its own shares: see WSprite::OpaqueBox), each alone; otherwise by
    // the pixels' shares. A caller may leave out there what moves by itself.
    bool HeldWhole(int x, int y, int w, int h) const;

    // Declares every group of 8 pixels that lies wholly outside the w x h
    // rectangle at (x, y) covered, drawing nothing: nothing drawn later in this
    // frame shows there, and the frame's end leaves those pixels as they are.
    // For the parts of a canvas that are never presented.
    void CoverOutside(int x, int y, int w, int h);
    // The same outside the region presented (800 x 600 at the origin).
    void CoverUnpresented();

    // Ends the frame (uncovered shares take `pixel`) and starts the next one.
    void Clear(uint16_t pixel = 0);
    // Between frames (every group still open) the shares' room is taken afresh,
    // so that a big canvas holds only the pages later frames blend on; false,
    // and nothing changed, once the frame has drawn.
    bool ReleaseShares();
    // Starts a new frame (everything uncovered) keeping the pixels. The argument
    // is accepted for compatibility and ignored.
    void Reset(int unused = 0);

    // Origin of the 800 x 600 region that is presented.
    void MoveTo(int x, int y) {
        origin_x_ = x;
        origin_y_ = y;
    }
    int OriginX() const { return origin_x_; }
    int OriginY() const { return origin_y_; }

    // Presents the 800 x 600 region at the origin on the main window (the back end
    // decides how; parts outside the canvas show black); `dc` is the value
    // WWindow::GetDC gave. The position set by SetPos is not used.
    void Blit2DC(HDC dc);

    // --- pixel access, for the engine's objects, tests and tools ---
    // Writing the pixels this way makes the next frame of a deferring canvas
    // whole.
    uint16_t* Pixels() {
        Touch();
        recorded_whole_ = false;
        held_.state = HeldCopy::kNone;
        return pix_.data();
    }
    const uint16_t* Pixels() const { return pix_.data(); }
    // The remaining shares, w x h bytes row after row (brought up to date first).
    const uint8_t* Remaining() const;
    uint16_t PixelAt(int x, int y) const;
    uint8_t RemainingAt(int x, int y) const;

    // Composes one pixel of colour c with alpha a (0..255), clipped.
    void Plot(int x, int y, uint16_t c, unsigned a);
    // Opaque run of n pixels of colour c starting at (x, y), clipped.
    void FillSpan(int x, int y, int n, uint16_t c);
    // Opaque copy of n pixels from src starting at (x, y), clipped.
    void CopySpan(int x, int y, int n, const uint16_t* src);

    // Span primitives of the object draws: n pixels of row y from column x on,
    // unclipped (0 <= x, x + n <= GetW(), 0 <= y < GetH()). Alphas are 0..255; a
    // keyed draw leaves pixels of colour 0xF81F out.
    // One colour.
    void ComposeRun(int x, int y, int n, uint16_t c, unsigned a);
    // n colours from src. A nonzero `name` names the span's colours (and, for
    // ComposeAlpha, its alphas): see SpanName.
    void ComposeCopy(int x, int y, int n, const uint16_t* src, unsigned a, bool key = false, uint64_t name = 0);
    // n palette indexes.
    void ComposeIndexed(int x, int y, int n, const uint8_t* idx, const uint16_t* pal, unsigned a, bool key = false);
    // n colours, each with its own alpha, times `a`.
    void ComposeAlpha(int x, int y, int n, const uint16_t* src, const uint8_t* alpha, unsigned a, bool key = false,
                      uint64_t name = 0);
    // The name of the span at `at` (colours, and alphas at the same place) of
    // a picture whose pixels (and alphas) have the signature `pixels` (see
    // Signature): spans of one name and length hold the same values, so a
    // deferring canvas signs the span by its name instead of reading it.
    // Never 0.
    static uint64_t SpanName(uint64_t pixels, size_t at);
    // A signature of n bytes from `seed` on, the one a deferring canvas signs
    // what it copies with.
    static uint64_t Signature(const void* data, size_t n, uint64_t seed);
    // One colour under n coverage values, each turned to an alpha by `lut`, times `a`.
    void ComposeCoverage(int x, int y, int n, const uint8_t* coverage, const uint8_t* lut, uint16_t c, unsigned a);
    // The same over a w x h block of rows `stride` coverage bytes apart.
    void ComposeCoverage(int x, int y, int w, int h, int stride, const uint8_t* coverage, const uint8_t* lut,
                         uint16_t c, unsigned a);
    // true when every pixel of the span (unclipped, as above) is already fully
    // covered, known without reading the pixels: nothing drawn there can show.
    bool SpanCovered(int x, int y, int n) const;
    // The same for the w x h rectangle at (x, y) (unclipped), rows 8 at a time.
    bool RectCovered(int x, int y, int w, int h) const;
    // Row y's covered groups for draws that test many spans of one row: bit g % 64
    // of word g / 64 is set when the 8 pixels from column 8g on are all covered.
    // Columns from GroupedWidth() on are not in groups (never known covered).
    const uint64_t* CoveredGroups(int y) const { return full_.data() + size_t(y) * size_t(row_words_); }
    int GroupedWidth() const { return groups_ * 8; }
    // Asks the processor to fetch the pixels and shares of row y's columns
    // x..x + n - 1 (unclipped, as above) ahead of a draw there.
    void Prefetch(int x, int y, int n) const {
        const size_t row = size_t(y) * size_t(w_);
        const uint16_t* P = pix_.data() + row;
        const uint8_t* R = rem_.data() + row;
        for (int k = x; k < x + n; k += 32) __builtin_prefetch(P + k, 1);
        __builtin_prefetch(P + x + n - 1, 1);
        for (int k = x; k < x + n; k += 64) __builtin_prefetch(R + k, 1);
        __builtin_prefetch(R + x + n - 1, 1);
    }
    // Whether the groups `words` mark cover columns x..x + n - 1 (n > 0, within the
    // grouped width).
    static bool GroupsSet(const uint64_t* words, int x, int n) {
        const int g0 = x >> 3, g1 = (x + n - 1) >> 3;  // inclusive
        if ((g0 >> 6) == (g1 >> 6)) {
            const uint64_t mask = (~uint64_t(0) >> (63 - (g1 - g0))) << (g0 & 63);
            return (words[g0 >> 6] & mask) == mask;
        }
        return ManyGroupsSet(words, g0, g1);
    }

    // --- alpha masks (WCanvasMask.cpp) ---
    // A block of alphas 0..255: rows `stride` bytes apart, `alpha` at the first
    // alpha of the first row. Each row must be readable kMaskPad bytes before its
    // first alpha and after its last one, and those bytes are 0, so that rows are
    // read a group of 8 at a time whatever their place against the groups.
    static constexpr int kMaskPad = 16;
    struct MaskBlock {
        const uint8_t* alpha = nullptr;
        int stride = 0;
        // Nonzero: a name of these alphas. Blocks of one name and size hold the
        // same alphas (a glyph's mask names itself anew whenever it is made), so
        // a deferring canvas signs the block by its name instead of reading it.
        uint64_t name = 0;
    };
    // Composes colour c under the w x h block at (x, y), each alpha times `a`
    // (0..255), clipped to the canvas. Alphas of 0 change nothing.
    void ComposeMask(int x, int y, int w, int h, const MaskBlock& mask, uint16_t c, unsigned a);
    // A picture composed ahead on a fresh canvas of its own (pieces drawn there
    // once): its w x h colours and remaining shares, rows `stride` apart, each
    // row's shares readable kMaskPad bytes before and after it with 255 there
    // (the colours readable as far). Where every pixel it draws on here is still
    // open or already covered, placing it at (x, y) gives exactly the pixels and
    // shares that drawing its pieces there would, and returns true; where it
    // draws on a partly covered pixel it draws nothing and returns false (the
    // caller draws the pieces). Clipped to the canvas.
    struct ComposedBlock {
        const uint16_t* pixels = nullptr;
        const uint8_t* shares = nullptr;
        int stride = 0;
    };
    bool PlaceComposed(int x, int y, int w, int h, const ComposedBlock& block);
    // A rectangle of canvas pixels: columns x0..x1 - 1, rows y0..y1 - 1.
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool Empty() const { return x0 >= x1 || y0 >= y1; }
    };
    // Where PlaceComposed would refuse the picture: the box of the rows and
    // groups of 8 (or single columns past the groups) where it draws on partly
    // covered pixels; empty where there are none.
    Box PartlyCoveredUnder(int x, int y, int w, int h, const ComposedBlock& block);
    // Places the picture as PlaceComposed does everywhere but in `box`, which it
    // leaves as it is: given the box PartlyCoveredUnder found, drawing the
    // picture's pieces cut to it then gives exactly the pixels and shares that
    // drawing them whole would. The box's columns start and end on group edges
    // (or single columns past the groups), so a glyph's alphas cut to it are
    // read only inside it.
    void PlaceComposedOutside(int x, int y, int w, int h, const ComposedBlock& block, const Box& box);
    // --- end of alpha masks ---

    // Starts the new frame a canvas-to-canvas draw left pending. Draw, DrawEx,
    // SetOvlRect and the span helpers call it; code that plots straight into the
    // canvas without them calls it once before plotting.
    void BeginDraw() {
        if (source_done_.load(std::memory_order_relaxed)) Reset();
    }

    // --- whole pictures of decoded lines, one call each (WCanvasLines.cpp) ---
    // Entries readable before and after each line's arrays, all transparent, so
    // that whole vectors may be read across the line's ends.
    static constexpr int kLinePad = 16;
    // One decoded line: `length` colours and alphas (0..255, 0 where nothing is
    // drawn) from column `offset` of the picture on, each array with kLinePad
    // transparent entries on either side. The alphas of [solid_from, solid_to)
    // (indexes into the line) are all 255.
    struct Line {
        int offset = 0, length = 0;
        int solid_from = 0, solid_to = 0;
        const uint16_t* pixels = nullptr;
        const uint8_t* alphas = nullptr;
    };
    // Composes `count` lines, line i on row y + i with the picture's column 0 at
    // column x, every alpha times `alpha` (0..255), clipped to the canvas.
    void ComposeLines(int x, int y, const Line* lines, int count, unsigned alpha);
    // Tests: compose lines with the plain vectors even where the processor has
    // wider ones.
    static void UsePlainVectors(bool plain);
    // --- end of whole pictures of decoded lines ---

    // --- watching the draws (a benchmark hands one frame's draws to another
    // composer) ---
    // A watcher is told every row drawn onto the canvas, in the order drawn,
    // before the canvas composes it, and which rows make one picture (an
    // object, a canvas, a glyph, a whole picture of lines). Rows come unclipped.
    class Watcher {
    public:
        virtual ~Watcher() = default;
        // n pixels of row y from column x on: the colours `colours`, or the one
        // colour `c` where null; each pixel's alpha `alphas` (255 each where
        // null) times `a`; with `key`, pixels of colour 0xF81F left out.
        virtual void Row(int x, int y, int n, const uint16_t* colours, uint16_t c, const uint8_t* alphas, unsigned a,
                         bool key) = 0;
        virtual void BeginPicture() = 0;
        virtual void EndPicture() = 0;
        // The frame ended: its uncovered shares took `pixel`.
        virtual void Cleared(uint16_t pixel) = 0;
    };
    // Null stops watching. The watcher is told from the thread that draws.
    // A watched frame of a deferring canvas is composed whole, draw by draw.
    void SetWatcher(Watcher* watcher) { watcher_ = watcher; }

    // --- composing only what changed (WCanvasDefer.cpp) ---
    // A deferring canvas records a frame's draws (copying what they draw from,
    // or, for a sprite or a canvas drawn whole, a signature of it) and composes
    // them at Clear. The canvas is cut into kTile x kTile tiles; a tile where the
    // draws that touch it, in their order, are the same as in the last frame
    // keeps the last frame's pixels, and the draws that touch the other tiles
    // are replayed in order with the kept tiles covered. So the pixels equal a
    // whole recompose. During the frame the coverage queries (SpanCovered,
    // RectCovered, PartlyCoveredUnder, PlaceComposed) answer as if nothing were
    // covered yet, which costs the callers only their short cuts.
    static constexpr int kTile = 32;
    void SetDeferred(bool on);
    bool Deferred() const { return defer_; }
    // Whether a draw now is recorded (deferring, not watched, not replaying).
    bool Deferring() const { return defer_ && !replaying_ && !watcher_; }
    // The tiles the last Clear recomposed, tiles_x x tiles_y flags (1 = redrawn)
    // row after row; `known` false when that Clear did not record its frame (all
    // pixels may have changed). `frame` counts the Clears.
    struct ChangedTiles {
        bool known = false;
        const uint8_t* dirty = nullptr;
        int tiles_x = 0, tiles_y = 0;
        uint64_t frame = 0;
    };
    ChangedTiles LastChanged() const;
    // While a recorded draw is replayed cut to a box of tiles, that box (its
    // columns on groups of 8, possibly past the canvas's edge): the draw
    // composes nothing outside it. Otherwise the whole canvas.
    Box DrawCut() const;
    // The check of the changed-only composition: every nth frame of each
    // deferring canvas is also composed whole, each draw as it was called,
    // from the same last frame, and the two compared pixel for pixel (0: off).
    // The check never draws a kept part in this process (its drawing may
    // change what it keeps): the whole composition takes its draws as they
    // were recorded. The kept parts' drawings are compared in a copy of the
    // process made as a frame starts (FrameStarts, see WCanvasCopy.h), where
    // every part is drawn, none kept: at every mth frame that follows a frame
    // that kept a part (SetWholeCheckCopyEvery; 0: never), and at every frame
    // while a keep is planted (PlantKeptParts). Not under the thread
    // sanitizer: there the kept parts are not compared.
    struct WholeCheck {
        uint64_t frames = 0;     // frames compared
        uint64_t copies = 0;     // of them, frames composed whole in a copy of the process
        uint64_t differing = 0;  // of them, frames whose pixels differed
        int x = -1, y = -1;      // the first pixel that differed last
        uint16_t ours = 0, whole = 0;
        uint64_t moved = 0;  // kept parts whose drawing in the copy moved by itself (Part::NoteMoved)
        // Frames whose copy handed over no composition: killed at the
        // deadline (kCopyDeadlineMs), or ended by a signal or an exit code
        // before its frame's end (the last one's process id and how).
        uint64_t lost = 0;
        int lost_pid = 0;
        bool lost_killed = false;
        int lost_signal = 0, lost_exit = 0;
    };
    static constexpr int kCopyDeadlineMs = 30000;
    static void SetWholeCheckEvery(int n);
    static void SetWholeCheckCopyEvery(int m);
    // The drawing of a frame of this canvas starts, on the drawing thread,
    // holding none of the locks the copy is made with (WCanvasCopy.h): the
    // copy is made here. A frame that draws without it is not copied.
    void FrameStarts();
    const WholeCheck& LastWholeCheck() const { return whole_check_; }
    // Tests: the draw of each frame counted `nth` from 0 is left out of the
    // search for changes, as a fault that skips a draw would (-1: none;
    // kPlantSprites: every sprite drawn whole).
    static constexpr int kPlantSprites = -2;
    static void PlantSkippedDraw(int nth);
    // Counts every change to the pixels (a source canvas drawn whole is
    // signed by it).
    uint64_t Version() const { return version_.load(std::memory_order_relaxed); }

    // A part of the frame (a window, the scene) whose draws follow from `key`,
    // the caller's signature of all it reads. While deferring, a part named
    // `id` (unique in the frame) whose key is the last frame's takes the last
    // frame's draws as they were recorded, and Skip() tells the caller to draw
    // nothing. In the copy of the process the whole check draws a frame in
    // (see WholeCheck), the caller draws it anyway (into the whole
    // composition) while the canvas takes the kept draws: a key that misses
    // something the part reads shows as a pixel of the player's frame that
    // differs from the whole recompose.
    class Part {
    public:
        Part(WCanvas* canvas, uint64_t id, uint64_t key);
        ~Part();
        Part(const Part&) = delete;
        Part& operator=(const Part&) = delete;
        bool Skip() const { return skip_; }
        // The last frame's part is taken: the caller draws only in the
        // check's copy (into the whole composition; Skip() false there).
        bool Kept() const { return kept_ != nullptr; }
        // The caller's drawing of a kept part, made in the check's copy, moved
        // by itself (read the clock, advanced an animation): a part that moves
        // is never kept, so its key misses what moved it. Counted in the check.
        void NoteMoved();

    private:
        WCanvas* canvas_ = nullptr;  // null: not recorded (not deferring)
        uint64_t id_ = 0, key_ = 0;
        size_t op0_ = 0, sprite0_ = 0, arena0_ = 0, parts0_ = 0;
        const void* kept_ = nullptr;  // the last frame's part, when its key matched
        bool skip_ = false;
    };
    // Parts taken from the last frame (whether or not drawn anyway), counted
    // over the canvas's life.
    uint64_t PartsKept() const { return parts_kept_; }
    // The parts the frame under way recorded so far, kept ones and those
    // inside them counted.
    size_t PartsRecorded() const;
    // Tests: every part the last frame had is kept whatever its key, as a
    // fault that leaves a change out of a key would.
    static void PlantKeptParts(bool on);

private:
    struct Deferral;
    struct DeferOp;
    friend struct WCanvasRecord;
    std::unique_ptr<Deferral> deferral_;
    bool defer_ = false;
    bool replaying_ = false;
    bool recorded_whole_ = false;  // the pixels are the composition of the last recorded frame
    WholeCheck whole_check_;
    uint64_t parts_kept_ = 0;
    // Appends the last frame's part (a WCanvasRecord::Part) to this frame's record.
    void KeepPart(const void* part);
    std::atomic<uint64_t> version_{0};
    void Touch() { version_.store(version_.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
    // The recording side of each drawing call (WCanvasDefer.cpp).
    DeferOp& Record(int kind, int x0, int y0, int x1, int y1);
    // The draw hides the box x0..x1 - 1, y0..y1 - 1 (clipped to the canvas).
    void SetHides(DeferOp& op, int64_t x0, int64_t y0, int64_t x1, int64_t y1) const;
    // The pictures smaller than this many pixels are not taken for what they hide.
    static constexpr int64_t kCoverMinPixels = 64 * 64;
    // A draw of the w x h block at (x, y) in colour c times alpha a.
    DeferOp& RecordBlock(int kind, int x, int y, int w, int h, uint16_t c, unsigned a);
    void DeferObject(const WObject& obj, int mode);
    void DeferCanvas(const WCanvas& src, int mode, int src_alpha);
    void DeferRect(int kind, int x0, int y0, int x1, int y1);
    void DeferSpan(int x, int y, int n, const uint16_t* colours, uint16_t c, const uint8_t* alphas, unsigned a,
                   bool key, uint64_t name = 0);
    void DeferCoverage(int x, int y, int w, int h, int stride, const uint8_t* coverage, const uint8_t* lut, uint16_t c,
                       unsigned a);
    void DeferMask(int x, int y, int w, int h, const MaskBlock& mask, uint16_t c, unsigned a);
    void DeferLines(int x, int y, const Line* lines, int count, unsigned alpha);
    // Replays a recorded draw cut to `clip` where its kind can be cut (a
    // canvas, coverage, mask, lines or cover rectangle), whole otherwise.
    void ReplayOp(const DeferOp& op, const Box& clip, WCanvas* onto = nullptr);
    // Whether ReplayOp cuts the draw to its clip (else it is replayed once, whole).
    static bool ReplayCuts(const DeferOp& op);
    // Draw(src, mode, src_alpha) at the current position, cut to `clip`.
    void DrawCanvasIn(const WCanvas& src, int mode, int src_alpha, const Box& clip);
    // The last canvas drawn whole and opaque straight onto this one (the
    // pre-rendered ground, under everything): the groups of 8 it filled whole.
    // Until the next frame's end they stay covered; after it, where such a
    // group is open again nothing has been drawn there since, so it still
    // holds the source's pixels. Drawing the same source, unchanged, at the
    // same place the next frame then only marks those groups covered.
    struct HeldCopy {
        enum State : uint8_t { kNone, kDrawn, kCleared };
        State state = kNone;  // kDrawn this frame, kCleared: the frame after
        const WCanvas* src = nullptr;
        uint64_t version = 0;
        int x = 0, y = 0;
        std::vector<uint64_t> groups;  // row_words_ words a row
        std::vector<uint64_t> range;   // a row's groups the source covers whole, while drawing
    };
    HeldCopy held_;
    void DrawCanvasHeld(const WCanvas& src);
    // Row y's groups set in `groups` (row_words_ words) are about to take the
    // held source's pixels where open: recorded as holding them, and with
    // `reuse` those that hold them already are only covered.
    void HoldRow(int y, const uint64_t* groups, bool reuse);
    // The same for a deferring canvas's recorded draw of such a canvas, into
    // the tiles the frame recomposes (all of them when `whole`); `reuse` when
    // the groups' record is of the same source, unchanged, at the same place.
    void ReplayHeld(const DeferOp& op, bool whole, bool reuse);
    void ReplayAll();
    // Composes the recorded frame (the part of Clear a deferring canvas adds).
    void ComposeRecorded(uint16_t pixel);
    void FillUncovered(uint16_t pixel);
    // The whole composition of a compared frame (null when the frame is not
    // compared, or compared in a copy of the process, outside the copy); the
    // first call of a frame decides, and makes the copy when the frame
    // `starts` (see SetWholeCheckCopyEvery).
    WCanvas* MirrorForFrame(bool starts = false);
    // In the copy: hands the whole composition over and ends the process.
    [[noreturn]] void FinishCopy(uint16_t pixel);
    // Here: takes the copy's composition and compares it with the frame.
    void CompareWithCopy();
    // Compares the frame with a whole composition of it (w x h pixels).
    void Compare(const uint16_t* whole);
    // Drops this frame's compare (its copy, if one was made, has ended).
    void DropCompare();

    class WatchRows;
    class WatchPicture;
    Watcher* watcher_ = nullptr;
    int watch_rows_ = 0;      // drawing calls under way: only the outermost tells its rows
    int watch_pictures_ = 0;  // pictures under way: only the outermost is one
    static bool ManyGroupsSet(const uint64_t* words, int g0, int g1);
    template <class Src>
    void Span(int x, int y, int n, const Src& src);
    void OpenAll();
    // Row y's pixels, shares and covered and open group bits.
    struct RowData {
        uint16_t* pix;
        uint8_t* rem;
        uint64_t* full;
        uint64_t* open;
    };
    RowData RowAt(int y) {
        const size_t row = size_t(y) * size_t(w_), words = size_t(y) * size_t(row_words_);
        return {pix_.data() + row, rem_.data() + row, full_.data() + words, open_.data() + words};
    }
    void ComposeLine(int x, int y, int n, const uint16_t* src, const uint8_t* alpha, unsigned a);
    // One row of a composed picture placed over groups g0..g1 and the columns
    // k0..k1 - 1 past them, leaving out what lies in `skip` (WCanvasMask.cpp).
    void PlaceComposedRow(int row, int g0, int g1, const uint16_t* C, const uint8_t* S, ptrdiff_t at, int k0, int k1,
                          const Box& skip);
    // Its groups g0..g1 (none when g0 > g1); true when one became covered.
    bool PlaceGroups(const RowData& d, int g0, int g1, const uint16_t* C, const uint8_t* S, ptrdiff_t at);
    // The box of a composed picture's partly covered pixels where it draws, and
    // the picture placed outside `box`; `place` says where it lands
    // (WCanvasMask.cpp).
    struct Placing;
    // With `all_open` the scan stops at the first partly covered pixel and
    // also says whether every group the picture spans is open.
    Box ScanPartlyCovered(int y, const ComposedBlock& block, const Placing& place, bool* all_open = nullptr);
    void PlaceRows(int x, int y, int w, int h, const ComposedBlock& block, const Placing& place, const Box& box);

    int w_ = 0, h_ = 0;
    int pos_x_ = 0, pos_y_ = 0;
    int origin_x_ = 0, origin_y_ = 0;
    int groups_ = 0;     // whole groups of 8 per row; pixels past groups_ * 8 are kept one by one
    int row_words_ = 0;  // 64-bit words of group bits per row
    ZeroedArray<uint16_t> pix_;
    mutable ZeroedArray<uint8_t> rem_;  // brought up to date by Remaining()
    mutable bool rem_whole_ = false;    // rem_ holds every share (no draw since Remaining())
    // Group bits. The shares of a group whose bit is set in either are not kept
    // in rem_ (only mixed groups keep theirs there).
    std::vector<uint64_t> full_;   // all 8 shares are 0
    std::vector<uint64_t> open_;   // all 8 shares are 255
    std::vector<uint64_t> valid_;  // the group bits a row has, per word
    // Per band of 8 rows (whole bands only): the groups covered on every row of
    // the band, as last summed up, and whether a row has gained one since.
    int bands_ = 0;
    mutable std::vector<uint64_t> band_full_;
    mutable std::vector<uint8_t> band_stale_;
    // set when the canvas was drawn onto another one: its frame is done
    mutable std::atomic<bool> source_done_{false};
};

// Tells the watcher a drawing call's rows once: the calls a call makes inside
// (a picture of lines finishing its last columns one by one) are its rows.
class WCanvas::WatchRows {
public:
    explicit WatchRows(WCanvas& canvas) : canvas_(canvas.watcher_ ? &canvas : nullptr) {
        if (canvas_) outer_ = canvas_->watch_rows_++ == 0;
    }
    ~WatchRows() {
        if (canvas_) --canvas_->watch_rows_;
    }
    WatchRows(const WatchRows&) = delete;
    WatchRows& operator=(const WatchRows&) = delete;
    // The watcher to tell this call's rows to, or null.
    Watcher* Tell() const { return outer_ ? canvas_->watcher_ : nullptr; }

private:
    WCanvas* canvas_;
    bool outer_ = false;
};

// Marks the rows drawn while it lives as one picture (the outermost one).
class WCanvas::WatchPicture {
public:
    explicit WatchPicture(WCanvas& canvas) : canvas_(canvas.watcher_ ? &canvas : nullptr) {
        if (canvas_ && canvas_->watch_pictures_++ == 0) canvas_->watcher_->BeginPicture();
    }
    ~WatchPicture() {
        if (canvas_ && --canvas_->watch_pictures_ == 0) canvas_->watcher_->EndPicture();
    }
    WatchPicture(const WatchPicture&) = delete;
    WatchPicture& operator=(const WatchPicture&) = delete;

private:
    WCanvas* canvas_;
};
