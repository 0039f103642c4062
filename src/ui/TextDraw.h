// The glyph-by-glyph text renderers behind the application's text drawing, and
// the faded glyph of the game screen's centre text.
//
// Every renderer decodes its text as UTF-8, creates one glyph per character in
// the font and colour (0xRRGGBB, kept as RGB565), positions the canvas at the
// glyph's pen position (the top of its cell) and draws it with mode 1. Colour
// escapes (ColorCode.h) change the colour of what follows; the colour of the
// call is their default. A character code of 0 ends the text. A null canvas,
// font or text draws nothing.
#pragma once
#include <cstdint>

class WCanvas;
class WFont;

// Starts a new generation of the font's glyph cache, so that the glyphs of the
// text about to be drawn are kept together: cache_stamp = cache_clock + 1.
// Every drawer that draws a text glyph by glyph takes this step first.
void AdvanceGlyphStamp(WFont& font);

// Line step and wrap margin of DrawText.
constexpr int kDrawTextStep = 16;
// Line gap of DrawWrappedText when 0 is given, and DrawClippedText's step.
constexpr int kWrappedTextGap = 10;
constexpr int kClippedTextStep = 10;
// DrawPlainText draws at most this many bytes of its text.
constexpr int kPlainTextMaxBytes = 99;

// The wrapping drawers below break lines between words (WordWrap.h): a
// character stays on its line while it starts short of the width less the
// drawer's margin (the glyph that crosses stays where it was drawn), a word
// that would not is moved to a new line, the blanks at a break are left out;
// only a word longer than a line breaks inside it. CJK text breaks between
// any two characters, and a punctuation mark stays with its word.

// Labels: a line feed goes to the next line (16 pixels down). With wrapWidth > 0
// lines break between words with a margin of 16.
void DrawText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour, int wrapWidth);

// A label with its shadows: DrawText of the text at (x, y) in `colour`, then
// of the same text in `shadowColour` at each of the `count` offsets from there,
// one after another. Drawn again unchanged (the same font, colours, offsets and
// text) it is one kept picture instead of 1 + count texts. Offsets lie within
// -8..7 on either axis and there are at most kMaxTextShadows of them for it to
// be kept.
struct TextOffset {
    int dx, dy;
};
constexpr int kMaxTextShadows = 8;
// The one shadow a pixel right and down of the text.
inline constexpr TextOffset kDropShadow[] = {{1, 1}};
// A rim round every letter, its corners included, after the shadow: a text
// drawn with it reads on any ground.
inline constexpr TextOffset kTextRim[] = {{1, 1}, {-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}};
inline constexpr int kTextRimCount = int(sizeof kTextRim / sizeof kTextRim[0]);
void DrawShadowedText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour,
                      uint32_t shadowColour, const TextOffset* offsets, int count);

// Paragraphs with word wrap; `gap` (10 when 0) is both the line step and the
// right margin. The words are measured in `measureFont` (the regular face even
// when drawing bold); a glyph drawn wider that still reaches the margin (x +
// gap reaching x0 + wrapWidth) ends its line. wrapWidth below 1 wraps nothing.
void DrawWrappedText(WCanvas* canvas, WFont* font, WFont* measureFont, int x, int y, const char* text, uint32_t colour,
                     int wrapWidth, int gap);

// Clipped lines: with `multiline`, line feeds start a new line 10 pixels down
// and lines break between words with a margin of 10; without, line feeds are
// skipped and the drawing stops at the first glyph that reaches the width
// (x + 10 reaching x0 + width).
void DrawClippedText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour, int width,
                     bool multiline);

// Width of the marked-up text as one line in `font`: the glyphs' own widths,
// colour escapes and line feeds taking none (0 for a null text or font).
int MeasureMarkedLine(WFont* font, const char* text);

// One line of at most 99 bytes, every character drawn as a glyph (a line feed
// and an ESC too: no escapes, no line breaks).
void DrawPlainText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour);

// Draws the glyph of `code` at the canvas's current position with mode 0, its
// coverage scaled by alpha / 256 (0..256): the covered pixels of the glyph in
// `font` are written, scaled, into the same glyph of `workFont` (a font made
// from the same description), which is then drawn in `pixel`. `outWidth` (may
// be null) receives the glyph's width.
void DrawFadedGlyph(WCanvas* canvas, WFont* font, WFont* workFont, uint32_t code, uint16_t pixel, int alpha,
                    int* outWidth);
