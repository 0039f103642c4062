// FieldFit: how a text field fits its text to its pixels. The one-line fields
// (the edit box, the chat line) measure what they show by the glyphs they
// draw, never by a count of characters, so that wide letters neither run past
// the field nor leave the caret out of view.
#pragma once
#include <cstdint>
#include <functional>

class WFont;

// The pixels the characters of text[from, to) take as a field draws them: each
// glyph's width, or for a glyph the font lacks (or without a font) a half cell
// for a byte below 0x80 and a whole one otherwise (`half`: half the cell).
// `mask` set draws every byte as that code (a password field).
int FieldTextWidth(WFont* font, const char* text, int from, int to, int half, uint32_t mask = 0);

// How a one-line field steps over its text: its pieces are characters, or units
// it keeps whole (a link token), each measured as drawn.
struct FieldPieces {
    std::function<int(int)> next;        // the byte after the piece at a byte
    std::function<int(int)> previous;    // the first byte of the piece before a byte (0 at the start)
    std::function<int(int, int)> width;  // the pixels the pieces from a byte up to another take
};

// The first byte a field `fieldWidth` pixels wide shows so that the caret and
// its room (the piece after it, or `endRoom` at the text's end) lie inside it:
// `start` moves on only as far as it must, and back while the text from an
// earlier start still fits whole.
int FirstShownForCaret(int start, int caret, int length, int fieldWidth, int endRoom, const FieldPieces& pieces);
