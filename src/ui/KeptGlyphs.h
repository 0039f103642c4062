// Texts drawn again unchanged. KeptGlyphs keeps the glyph draws of one text as
// their records and places, so that the text is drawn again from them without
// walking it: composed once into a picture of its own and placed whole where the
// canvas lets that give the same pixels (WCanvas::PlaceComposed), record by
// record elsewhere; on a canvas that records its frame, as a few blocks of
// alphas that each draw many glyphs. KeptTexts keeps such runs for the text drawers that hold no
// state of their own, found again by everything that decides their glyphs.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/WCanvas.h"

class WChar;
class WFont;
struct WGlyph;

// A picture composed ahead on a canvas of its own: its colours and shares,
// placed whole where the canvas lets that give the pixels its pieces would
// (WCanvas::PlaceComposed).
class ComposedPicture {
public:
    // Takes the part of `scratch` something was drawn on; the scratch canvas's
    // column 0 and row 0 lie at (x0, y0) from the picture's place. A picture
    // far larger than a label's is not taken (Empty).
    void Take(WCanvas& scratch, int x0, int y0);
    void Clear() { w_ = 0; }
    bool Empty() const { return w_ <= 0; }
    int64_t Area() const { return int64_t(w_) * h_; }
    // Places the picture with its place at (x, y); false where it draws on a
    // partly covered pixel (then nothing is drawn).
    bool Place(WCanvas& canvas, int x, int y) const;
    // The box where the picture placed with its place at (x, y) would meet
    // partly covered pixels (WCanvas::PartlyCoveredUnder), and the picture
    // placed everywhere but there (WCanvas::PlaceComposedOutside).
    WCanvas::Box PartlyCoveredUnder(WCanvas& canvas, int x, int y) const;
    void PlaceOutside(WCanvas& canvas, int x, int y, const WCanvas::Box& box) const;

private:
    WCanvas::ComposedBlock Block() const;
    // The picture's box against its place, its colours and shares, rows stride_
    // apart after WCanvas::kMaskPad padding entries.
    int x_ = 0, y_ = 0, w_ = 0, h_ = 0, stride_ = 0;
    std::vector<uint16_t> pixels_;
    std::vector<uint8_t> shares_;
};

class KeptGlyphs {
public:
    // Starts keeping: the glyphs added from here on, at most `maxPieces`; a text
    // with more is not kept.
    void Start(int maxPieces);
    // Forgets what was kept (nothing is kept until the next Start).
    void Clear();
    // A glyph drawn at (dx, dy) from the text's place, added after its draw so
    // that its record is the one drawn.
    void Add(const WChar& glyph, int dx, int dy);
    // The same for a record drawn in `pixel`.
    void AddRecord(const WGlyph& rec, int dx, int dy, uint16_t pixel);
    // Where the text's draw left the canvas's position, from the text's place.
    void EndAt(int dx, int dy);
    // The glyphs of a text are kept (Start and no more than its pieces since).
    bool Kept() const { return count_ >= 0; }
    // Every kept record is still the one drawn (none filled again or given back).
    bool Current() const;
    // Draws the kept glyphs at (x, y) as the text's draw drew them, and leaves the
    // canvas's position where it did. A glyph observer sees every record drawn.
    void Draw(WCanvas& canvas, int x, int y);

private:
    struct Piece {
        const WGlyph* rec;
        uint32_t serial;
        int dx, dy;
        uint16_t pixel;
    };
    // Composes the kept records into the picture (none when nothing shows).
    void Compose();
    // A canvas that records its frame takes no picture (WCanvas::Deferring):
    // there the glyphs go as a few alpha blocks, each the inks of consecutive
    // glyphs of one colour on one line that share no pixel, so that a block
    // draws exactly the pixels its glyphs would, one recorded draw for many.
    struct Block {
        int dx, dy, w, h, stride;
        size_t at;  // its first row's padding in block_alphas_
        uint16_t pixel;
        uint64_t name;  // the blocks' alphas are made once under a fresh name
    };
    void MakeBlocks();
    void DrawBlocks(WCanvas& canvas, int x, int y) const;
    // Whether pieces a and b both ink a pixel at their places.
    bool Overlap(const Piece& a, const Piece& b) const;
    void DrawPieces(WCanvas& canvas, int x, int y) const;
    // Places the picture at (x, y), its glyphs drawn where it meets partly
    // covered pixels; false, with nothing drawn, when they take much of it.
    bool PlaceAround(WCanvas& canvas, int x, int y) const;
    // The pieces' pixels inside `box` (canvas pixels) only.
    void DrawPiecesIn(WCanvas& canvas, int x, int y, const WCanvas::Box& box) const;
    // Whether the picture is not to be tried at (x, y) this time.
    bool Refused(int x, int y);

    std::vector<Piece> pieces_;
    int count_ = -1;  // -1: nothing kept
    int max_pieces_ = 0;
    bool moved_ = false;  // the draw left the canvas's position at (end_dx_, end_dy_)
    int end_dx_ = 0, end_dy_ = 0;
    bool composed_ = false;
    ComposedPicture picture_;
    bool blocked_ = false;  // blocks_ made for the pieces kept
    std::vector<Block> blocks_;
    std::vector<uint8_t> block_alphas_;
    // The last places where the picture could not be placed whole: drawn there
    // record by record straight away until it is tried again (a text and its
    // shadow or rim one pixel off meet each other's partly covered pixels in
    // every frame).
    static constexpr int kRefusedPlaces = 8;
    struct Place {
        int x, y;
    };
    Place refused_[kRefusedPlaces] = {};
    int refused_count_ = 0, refused_next_ = 0;
    int refused_draws_ = 0;  // draws at those places since they were taken
};

// Keeps in `keep` every glyph drawn on `canvas` while it lives, placed from
// (x, y) and seen through the glyph observer, and where the draws leave the
// canvas's position: for drawers made of other text draws (a text with its
// shadows), whose draws draw glyphs only. While another observer looks on
// nothing is kept (`keep` is cleared). A null `keep` does nothing.
class GlyphsSeen {
public:
    GlyphsSeen(KeptGlyphs* keep, WCanvas& canvas, int x, int y);
    ~GlyphsSeen();
    GlyphsSeen(const GlyphsSeen&) = delete;
    GlyphsSeen& operator=(const GlyphsSeen&) = delete;

private:
    KeptGlyphs* keep_;
    WCanvas& canvas_;
    int x_, y_, pos_x_, pos_y_;
};

// What decides the glyphs of a text drawer's call and their places from the
// call's (x, y): which drawer, its fonts, the colour, the drawer's own layout
// numbers (wrap widths, line steps, flags) and the text.
enum class TextDrawer { kChatLine = 1, kText, kWrappedText, kClippedText, kPlainText, kShadowedText };
struct TextCall {
    TextDrawer drawer = TextDrawer::kText;
    const WFont* font = nullptr;
    const WFont* second_font = nullptr;  // another font the layout reads, or null
    uint32_t colour = 0;
    int32_t layout[6] = {};
    const char* text = nullptr;
};

class KeptTexts {
public:
    static constexpr int kSlots = 512, kWays = 4;
    static constexpr int kMaxTextBytes = 191;
    static constexpr int kMaxPieces = 256;

    // The glyphs kept for this call, still current, or null.
    KeptGlyphs* Find(const TextCall& call);
    // Room to keep this call's glyphs (Start called), in place of the slot used
    // longest ago of the kWays it may take; null when the call is not kept (its
    // text too long).
    KeptGlyphs* Keep(const TextCall& call);
    // Gives every slot's memory back.
    void Release();
    // Whether calls are kept at all (when not, every text is walked as it comes).
    void SetKeeping(bool on) { keeping_ = on; }
    bool Keeping() const { return keeping_; }

private:
    struct Slot {
        uint64_t hash = 0;
        TextCall call;  // its text points at `text`
        uint64_t generations[2] = {};
        char text[kMaxTextBytes + 1] = {};
        uint32_t used = 0;
        bool taken = false;
        KeptGlyphs glyphs;
    };
    static uint64_t Hash(const TextCall& call, size_t length);
    bool Matches(const Slot& slot, const TextCall& call, uint64_t hash, size_t length) const;
    std::vector<Slot> slots_;
    std::vector<uint64_t> hashes_;  // each slot's hash, the kWays of a set side by side
    uint32_t clock_ = 0;
    bool keeping_ = true;
};

// The text drawers' kept texts (the main thread's: the text drawers run there).
KeptTexts& SharedKeptTexts();

// Draws a text drawer's call at (x, y) from what was kept for it and returns
// true; otherwise returns false and gives the glyphs to keep the call's draw in
// (`*keep`, null when it is not kept), each added with the pen's offset from
// (x, y), and the end position set when the draw moves the canvas's position.
bool DrawKeptText(WCanvas& canvas, const TextCall& call, int x, int y, KeptGlyphs** keep);
