// GlyphWalker: the one walk over a UTF-8 text that the text drawers share. It
// steps one whole character at a time (no character is ever split), makes each
// character's glyph in the font and the current colour, and keeps a pen that the
// caller moves on by the glyph's width. A character code of 0 ends the walk.
//
// The walk covers the characters whose first byte lies before `end` (at most the
// text's terminator). On request it reads colour escapes (ColorCode.h), which
// change the colour of what follows, and stops at line feeds as steps of their
// own instead of drawing them. A drawer that only measures ignores the pen.
#pragma once
#include <climits>
#include <cstddef>
#include <cstdint>

#include "engine/WFont.h"
#include "ui/ColorCode.h"

class WCanvas;

class GlyphWalker {
public:
    // Reads the escape at text[0] (within `len` bytes) into `colour`; returns the
    // bytes it takes.
    using EscapeReader = int (*)(const char* text, size_t len, uint32_t& colour);

    // `pos` lies inside the text (at most at its terminator).
    GlyphWalker(WFont& font, const char* text, uint16_t pixel, int pos = 0, int end = INT_MAX);
    GlyphWalker(const GlyphWalker&) = delete;
    GlyphWalker& operator=(const GlyphWalker&) = delete;

    // Colour escapes of `table` change the colour; `defaultColour` (0xRRGGBB) is
    // the colour from here on and the one the reset escape gives back.
    void ReadColorEscapes(uint32_t defaultColour, ColorTable table);
    // Escapes read by the caller's own reader, starting from `colour`.
    void ReadEscapes(EscapeReader reader, uint32_t colour);
    // Line feeds become steps of their own (AtLineFeed) and make no glyph.
    void StopAtLineFeeds() { line_feeds_ = true; }
    // A character whose bytes run past the end ends the walk (instead of being
    // taken for its first byte).
    void StopAtSplitChar() { whole_chars_ = true; }
    // Every byte stands for one `code` (a password field's mask).
    void MaskWith(uint32_t code) { mask_ = code; }

    // Moves to the next character and makes its glyph, or to the next line feed
    // when those are stopped at. False at the end of the walk.
    bool Next();

    bool AtLineFeed() const { return at_line_feed_; }
    // The font has the glyph; otherwise the glyph is empty, 0 pixels wide.
    bool Made() const { return made_; }
    uint32_t Code() const { return code_; }
    WChar& Glyph() { return glyph_; }
    int Width() const { return made_ ? glyph_.GetWidth() : 0; }
    int Start() const { return start_; }  // first byte of the character
    int Pos() const { return pos_; }      // the byte after it
    uint32_t Colour() const { return colour_; }
    uint16_t Pixel() const { return pixel_; }

    // Draws the glyph with its cell's top left at the pen (mode 1: coverage);
    // a glyph that was not made shows nothing.
    void Draw(WCanvas& canvas, int mode = 1) const;
    // The pen moves on by the glyph's width.
    void Advance() { x += Width(); }
    // The width a press counts for the character: the glyph's, or for a glyph
    // the font could not make a half cell (a code below 0x80) or a whole one,
    // as a field's cells count without a font (`half`: half the cell).
    int PressWidth(int half) const { return made_ ? Width() : (code_ < 0x80 ? half : 2 * half); }
    // Walks on from the pen to the character a press at `px` falls on and
    // returns its first byte; `past` when the press lies right of every
    // character of the walk (a press left of the pen falls on the first).
    int CharacterUnder(int px, int half, int past);

    int x = 0;  // the pen
    int y = 0;

private:
    bool AtEnd() const { return pos_ >= end_ || text_[pos_] == 0; }
    bool SkipEscape();

    WFont& font_;
    const char* text_;
    int pos_;
    int end_;
    int start_ = 0;
    uint32_t code_ = 0;
    uint32_t colour_ = 0;
    uint32_t default_colour_ = 0;
    uint16_t pixel_;
    ColorTable table_ = ColorTable::Standard;
    EscapeReader reader_ = nullptr;
    bool escapes_ = false;
    bool line_feeds_ = false;
    bool whole_chars_ = false;
    bool at_line_feed_ = false;
    bool made_ = false;
    uint32_t mask_ = 0;
    WChar glyph_;
};
