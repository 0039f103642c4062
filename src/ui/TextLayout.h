// Text layout helpers: the outlined text of the game scene, the search of a
// font's glyph table, column wrapping, grouped numbers and the nine-piece frame.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/KeptGlyphs.h"

class TcbImage;
class WCanvas;
class WChar;
class WFont;
struct WGlyph;
struct WGlyphEntry;

// Bisection search of `code` in a table of `n` entries sorted by code
// (unsigned). Returns the entry's index, or (-1 - insertion position) when the
// code is absent (-1 for an empty table).
int FindGlyph(uint32_t code, const WGlyphEntry* table, int n);
// The same over a font's glyph table.
int FindGlyph(uint32_t code, const WFont& font);

// Draws the one-pixel outline of a glyph of `font` at the canvas's current
// position, the outline glyph drawn with mode 0 in `pixel`. `outlineFont` (a
// font over the same description) keeps the outline glyphs: a code it already
// holds is drawn from there; otherwise the outline is computed from the glyph's
// coverage (the three-by-three block around every covered pixel: all eight
// neighbours and the pixel itself) into a record one pixel larger on every side.
// The caller positions the canvas one pixel up and left of the glyph.
void DrawGlyphOutline(WCanvas& canvas, WFont& font, WFont& outlineFont, uint32_t code, uint16_t pixel);

// Draws a zero-terminated UTF-8 text at (x, y) in `font` (the application's
// font_13_c), each glyph with a black one-pixel outline kept in `outlineFont`
// (font_13_d); colour escapes are read with the outline table, whose default
// colour is `pixel` expanded to 0xRRGGBB. Glyphs step by their width + 2.
void DrawOutlinedText(WCanvas& canvas, WFont& font, WFont& outlineFont, const char* text, int x, int y, uint16_t pixel);

// One label's outlined text (an actor's name or title) kept as the glyph
// records DrawOutlinedText draws and where: drawn again with the same text,
// colour and fonts, it draws the same records in the same order without walking
// the text, so the pixels are those DrawOutlinedText gives. The run is made
// anew when any of those changes or a font has filled one of its records again
// (evicted it). A text of more than kMaxBytes bytes or kMaxGlyphs glyphs is
// drawn as DrawOutlinedText draws it, unkept. Drawn again unchanged, the run is
// composed once into a picture of its own and placed whole wherever the canvas
// lets that give the same pixels (KeptGlyphs); elsewhere its records are drawn
// one by one.
class OutlinedTextRun {
public:
    static constexpr int kMaxBytes = 71;
    static constexpr int kMaxGlyphs = 24;

    void Draw(WCanvas& canvas, WFont& font, WFont& outlineFont, const char* text, int x, int y, uint16_t pixel);
    // Forgets the run (the next draw walks the text).
    void Clear();
    // The run is kept for this text, colour and fonts (and still drawable).
    bool Holds(const WFont& font, const WFont& outlineFont, const char* text, uint16_t pixel) const;

private:
    friend void DrawOutlinedText(WCanvas&, WFont&, WFont&, const char*, int, int, uint16_t);
    // DrawOutlinedText's walk; records into `keep` when given.
    static void Walk(WCanvas& canvas, WFont& font, WFont& outlineFont, const char* text, int x, int y, uint16_t pixel,
                     KeptGlyphs* keep);
    void Keep(const WFont& font, const WFont& outlineFont, const char* text, uint16_t pixel);

    static constexpr int kMaxPieces = 2 * kMaxGlyphs;  // a glyph and its outline
    KeptGlyphs glyphs_;
    const WFont* font_ = nullptr;
    const WFont* outline_font_ = nullptr;
    uint64_t font_generation_ = 0, outline_generation_ = 0;
    uint16_t pixel_ = 0;
    char text_[kMaxBytes + 1] = {};
};

// Copies `text` into `dst` (cleared first; at most size - 1 bytes, always
// terminated), inserting a line feed every `columns` positions. An ASCII byte
// takes one position, any other UTF-8 character two (it is never split), and
// colour escapes take none. A line of wide characters breaks when a character
// would start at the limit, other lines one position later; a line feed in the
// text starts a fresh line. With `maxLines` non-zero, the line that reaches it
// ends in "..." and the text after the cut is returned. Also returns the rest
// of the text when the destination is full. Returns null when everything was
// copied (or the text is empty or null).
const char* WrapTextByColumns(char* dst, int size, const char* text, int columns, int maxLines);

// Writes `value` in decimal with `separator` between groups of `group` digits
// counted from the right (the minus sign counts as a digit: -123 in groups of 3
// is "-,123"). `dst` is cleared and always terminated; what does not fit in
// size - 1 bytes is cut. A group below 1 writes the plain number. Returns dst,
// or null for a null dst.
char* FormatNumberGrouped(int value, char* dst, int size, int group, char separator);

// Indexes of the nine pictures of a frame set.
enum FramePiece {
    kFrameTopLeft,
    kFrameTop,
    kFrameTopRight,
    kFrameLeft,
    kFrameCentre,
    kFrameRight,
    kFrameBottomLeft,
    kFrameBottom,
    kFrameBottomRight,
    kFramePieceCount
};

// Draws a frame of at least width x height at (x, y) from nine pictures (in the
// order of FramePiece; edges and centre are tiles) with mode 0 and writes back
// the size drawn. A missing picture draws nothing and counts as size 0.
void DrawTiledFrame(WCanvas& canvas, int x, int y, int& width, int& height,
                    const TcbImage* const set[kFramePieceCount]);
void DrawTiledFrame(WCanvas& canvas, int x, int y, int& width, int& height, const TcbImage (&set)[kFramePieceCount]);
