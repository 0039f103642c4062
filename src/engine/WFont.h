// WFont: an engine font over a GDI-style description (FontFaces.h), drawn with
// FreeType; WChar: one glyph of a font in one colour, a drawable object.
//
// Glyph records. A font keeps a cache of glyph records, one per character code.
// A record is the character's whole cell: h is the font's cell height, w spans
// the pen step plus any ink that reaches past it, and `coverage` holds w x h bytes
// (row after row) on the engine's one coverage scale 0..16 (16 = fully covered;
// larger values draw as 16). `left` and `top` place the bitmap: its first column
// lies `left` pixels right of the pen position, its first row `top` pixels below
// the top of the cell. `advance` is the pen step. Records are writable: the text
// drawing rewrites coverage (faded and outlined text), and a glyph made afterwards
// with WChar::Create draws what the record then holds.
//
// GetWiderChar gives the record of a code one pixel larger on every side (w + 2,
// h + 2, the glyph's coverage moved by one pixel right and down, the placement
// one pixel up and left, so that it lines up with the plain glyph at the same
// pen position). A font keeps one record per code: the wider record replaces the
// plain one (an outline font is used only for outline glyphs).
//
// The glyph table lists the cached records sorted by code (unsigned), 12 bytes an
// entry with the code first, so that a caller may search it by bisection.
//
// Glyph-cache stamp. Every record lookup marks the record's entry with the
// current generation: `cache_stamp`, or `cache_clock` while `cache_stamp` is 0;
// a lookup also raises `cache_clock` to `cache_stamp`. A drawer that starts a
// text sets cache_stamp = cache_clock + 1, so the glyphs of that text form the
// newest generation; setting cache_stamp back to 0 afterwards is allowed. When
// the cache is full, a new glyph takes the slot of an entry of the oldest
// generation, never one of the current generation while another is left.
// Records handed out stay at the same address while the font lives; their slot
// may be given to another code once it has been evicted.
//
// Giving records back. Every record filled takes its serial from one counter
// that all fonts share, so one mark (GlyphMark) divides the records of every
// font into those filled before it and those filled since. ReleaseGlyphsSince
// empties a font's records filled since a mark: each leaves the glyph table,
// its bytes are freed, its serial changes, and its slot serves the next glyph
// made. The record itself stays where it is, its metrics kept and its coverage
// null: a WChar or a kept text run that holds it sees the changed serial and
// takes the code's record again (made anew) when it next draws. A font left
// without records gives back its faces' FreeType sizes too (the hinting
// state of each face at its size); its next glyph makes them again.
//
// Fonts are used from the main thread; FreeType itself is guarded, so fonts of
// different threads do not disturb each other. A font whose files are missing is
// still created: it reports a clear error once and draws nothing (its records
// are blank with a plausible width).
#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/FontFaces.h"
#include "engine/WObject.h"

class WCanvas;

// One glyph record (see above).
struct WGlyph {
    int w = 0, h = 0;
    int left = 0, top = 0;
    int advance = 0;
    uint8_t* coverage = nullptr;
    uint32_t code = 0;
    uint32_t serial = 0;         // changes whenever the record is filled again or released
    bool wider = false;          // made by GetWiderChar
    bool cut = false;            // ink of the glyph's image fell outside the cell and is not drawn
    std::vector<uint8_t> store;  // the bytes `coverage` points into
    // The inked box: columns ink_x0..ink_x1 - 1 and rows ink_y0..ink_y1 - 1 hold
    // every non-zero coverage value (empty when ink_x0 >= ink_x1). A draw walks
    // only this box, and draws it from `ink_mask`: the box's coverage already
    // turned into alphas 0..255, row r's first alpha at
    // ink_mask[WCanvas::kMaskPad + r * ink_stride], each row with that many zero
    // bytes before and after it (a WCanvas::MaskBlock). Box and mask are found
    // again by the next draw once `ink_stale` is set: a record handed out
    // writable (GetChar, GetWiderChar, FindChar) and one built by hand are stale.
    // So whoever rewrites `coverage` after the record was drawn sets ink_stale
    // (or takes the record again through GetChar or GetWiderChar); a draw of a
    // record that is not stale shows the coverage as it was when last found.
    // The mask keeps its memory when it is made again (no allocation unless the
    // box grows).
    mutable int ink_x0 = 0, ink_y0 = 0, ink_x1 = 0, ink_y1 = 0;
    mutable int ink_stride = 0;
    mutable std::vector<uint8_t> ink_mask;
    mutable bool ink_stale = true;
    // The name of the mask as last made, unique to that making (a
    // WCanvas::MaskBlock's name).
    mutable uint64_t ink_name = 0;
    void FindInk() const;
    // A name for a mask just made.
    static uint64_t NewInkName();
};

// One entry of the sorted glyph table: 12 bytes, the code first.
struct WGlyphEntry {
    uint32_t code;
    uint32_t slot;  // record index inside the font
    uint32_t used;  // generation of the last lookup
};
static_assert(sizeof(WGlyphEntry) == 12, "glyph table entries are 12 bytes");

class WFont {
public:
    static constexpr int kCoverageMax = 16;
    static constexpr int kMinCacheSize = 16;
    static constexpr int kMaxCacheSize = 65536;

    WFont() = default;
    ~WFont();
    WFont(const WFont&) = delete;
    WFont& operator=(const WFont&) = delete;

    // Builds the font from a description (copied; the handle may be deleted
    // afterwards). `option` is accepted and has no effect. `cacheSize` bounds the
    // number of cached glyph records (clamped to 16..65536; 0 or less gives 1024).
    // false only for a null description; missing font files give a font that
    // draws nothing (see above).
    bool Create(HFONT font, int option = 0, int cacheSize = 1024);
    void Destroy();
    bool IsValid() const { return created_; }
    // true when at least one font file of the face could be opened.
    bool HasFace() const { return primary_.face != nullptr; }

    // Cell height (ascent + descent) and the baseline's row within the cell.
    int GetHeight() const { return cell_h_; }
    int GetAscent() const { return ascent_; }
    const GdiFont& Desc() const { return desc_; }

    // The record of a code, made (rendered) when it is not cached. Null only for
    // a font that is not created.
    WGlyph* GetChar(uint32_t code);
    // The record of a code one pixel larger on every side (see above).
    WGlyph* GetWiderChar(uint32_t code);
    // The cached record of a code, or null; marks nothing and renders nothing.
    WGlyph* FindChar(uint32_t code);
    // The record of a code for drawing only (as GetChar, but handed out
    // read-only, so its inked box stays known). WChar and Draw use it.
    const WGlyph* GetCharForDraw(uint32_t code);

    // Draws a UTF-8 text at the canvas's current position (WCanvas::SetPos) in
    // the colour 0xRRGGBB, glyph by glyph as WChar mode 1 does, on one line.
    // Control characters take no room. `flag` is accepted and changes nothing.
    // Returns the width drawn (the sum of the pen steps).
    int Draw(WCanvas& canvas, const char* text, uint32_t colour, int flag = 1);

    // The sorted glyph table.
    const WGlyphEntry* GlyphTable() const { return table_.data(); }
    int GlyphCount() const { return static_cast<int>(table_.size()); }
    int CacheSize() const { return static_cast<int>(cache_size_); }
    // Changes at every Create and Destroy, never repeating across fonts: records
    // taken from the font stay where they are while it holds.
    uint64_t Generation() const { return generation_; }

    // Coverage the outline drawing writes for outline pixels (0 means 16).
    int outline_coverage = kCoverageMax;
    // The two counters of the glyph-cache stamp (see above).
    uint32_t cache_stamp = 0;
    uint32_t cache_clock = 0;

    // Number of glyphs rendered since Create (cache misses), for tests and
    // benchmarks.
    uint64_t RenderCount() const { return renders_; }

    // The serial the next record filled by any font takes (see above).
    static uint32_t GlyphMark();
    // A record rewritten in place (its coverage or metrics changed by hand) takes
    // a new serial, as one filled again does, so that whoever kept it (a WChar, a
    // kept text run) takes it again.
    static void Rewritten(WGlyph& g);
    // Empties the records filled at or after `mark` (see above); returns how
    // many. Records of other fonts and older records are untouched.
    int ReleaseGlyphsSince(uint32_t mark);

    // Internal: one face file at this font's size.
    struct FaceUse {
        void* face = nullptr;       // FT_Face
        void* size = nullptr;       // FT_Size of this font (null while given back)
        double em_x = 0, em_y = 0;  // the size, in pixels
        int baseline = 0;           // baseline row within the cell
        bool embolden = false;      // synthetic bold
        bool oblique = false;       // synthetic italic
        bool cjk = false;
    };

private:
    WGlyph* Lookup(uint32_t code, bool wider);
    uint32_t TakeSlot();
    void Fill(WGlyph& g, uint32_t code, bool wider);
    void FillBlank(WGlyph& g, uint32_t code, int pad);
    void Mark(WGlyphEntry& e);

    bool created_ = false;
    GdiFont desc_;
    int cell_h_ = 0;
    int ascent_ = 0;
    FaceUse primary_;
    FaceUse fallback_;
    // A CJK face's glyphs other than the wide ones (letters, digits, marks):
    // its font's descenders reach lower than its ideographs, so these are
    // drawn at a size whose whole ascent and descent fit the cell.
    FaceUse narrow_;
    // The glyph records, made as glyphs come, in blocks of kSlotBlock that never
    // move: a font most of whose glyphs are never drawn costs no more than the
    // blocks of those it draws (room for a whole cache of 1,024 records is
    // 140 KB, most of it never used).
    static constexpr uint32_t kSlotBlock = 32;
    std::vector<std::unique_ptr<WGlyph[]>> slot_blocks_;
    uint32_t slot_count_ = 0;
    WGlyph& Slot(uint32_t i) { return slot_blocks_[i / kSlotBlock][i % kSlotBlock]; }
    size_t cache_size_ = 0;
    std::vector<WGlyphEntry> table_;  // sorted by code; at most the cache size
    // Where a code's entry was last found in table_, by the code's low bits: text
    // repeats its glyphs, so most lookups need no search. Checked before use
    // (entries move when others come or go).
    static constexpr uint32_t kHints = 256;
    uint32_t hint_[kHints] = {};
    std::vector<uint32_t> free_slots_;  // slots of released records, taken first
    uint64_t generation_ = 0;
    uint32_t evict_cursor_ = 0;
    uint64_t renders_ = 0;
};

// WChar: one glyph of a font in one RGB565 colour. Drawn with mode 0 or 1 it
// covers each pixel by its coverage (x/16) in the colour; mode 3 scales that by
// the user data (0..255). A WChar refers to its font's record: it stays usable
// while the font lives, and picks up a record that was evicted meanwhile again.
// Building one allocates nothing once the glyph is cached.
class WChar : public WObject {
public:
    WChar() = default;
    WChar(WFont& font, uint32_t code, uint16_t pixel) { Create(font, code, pixel); }

    bool Create(WFont& font, uint32_t code, uint16_t pixel);
    bool Create(WFont* font, uint32_t code, uint16_t pixel);
    void Destroy();

    // Pen step of the glyph (0 for an empty WChar).
    int GetWidth() const { return advance_; }
    bool IsValid() const override { return rec_ != nullptr; }
    int GetW() const override { return rec_ ? rec_->w : 0; }
    int GetH() const override { return rec_ ? rec_->h : 0; }
    uint32_t Code() const { return code_; }
    uint16_t Pixel() const { return pixel_; }
    const WGlyph* Glyph() const { return rec_; }

    // (x, y) is the pen position at the top of the cell.
    void DrawFunc(WCanvas& dst, int x, int y, int mode) const override;

private:
    WFont* font_ = nullptr;
    mutable const WGlyph* rec_ = nullptr;
    mutable uint32_t serial_ = 0;
    uint32_t code_ = 0;
    uint16_t pixel_ = 0;
    int advance_ = 0;
};

// Draws a glyph record with its pen position at (x, y) in `pixel`, each pixel
// composed with alpha coverage x `alpha` / 16 (alpha 0..255). Clipped.
void DrawGlyphRecord(WCanvas& canvas, const WGlyph& g, int x, int y, uint16_t pixel, unsigned alpha = 255);
