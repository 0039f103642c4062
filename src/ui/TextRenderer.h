// TextRenderer: the text-drawing strategy of a control: a font (not owned) and
// the drawing operations plain, right-aligned and centred, each whole or fitted
// into a width, a byte range, and one glyph.
//
// Texts are UTF-8; every walker steps over whole characters, so no character is
// ever split. Byte indices (`first`, `last`) count bytes of the text; a range
// draws every character whose first byte lies inside it. Each character becomes
// a WChar of the given font in the draw colour and advances the pen by its
// width; the per-glyph drawing always ends in DrawGlyph. The colour
// TextColor::kUseTextColor stands for the shared TextColor.
//
// Results: 0 done (an empty text draws nothing), 3 for a null text, canvas or
// font, or a start byte outside the text.
#pragma once
#include <cstddef>
#include <cstdint>

#include "ui/TextColor.h"

class WCanvas;
class WChar;
class WFont;

class TextRenderer : public virtual TextColor {
public:
    TextRenderer() = default;
    explicit TextRenderer(WFont* f) : font(f) {}
    ~TextRenderer() override = default;

    // The bytes first..last (inclusive) from (x, y), character by character
    // through DrawGlyph. `last` beyond the text means to its end. `flag` and
    // `reserved` are not used. 3 when `first` is negative or not below the
    // text's length.
    virtual int DrawRange(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int reserved, int first,
                          int last, int alpha, uint32_t colour);
    // From byte `first`, the characters whose running width plus 3 stays below
    // `width`; the first one that does not fit ends the run. Drawn through
    // DrawRange.
    virtual int DrawFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag, int alpha,
                            int first, uint32_t colour);
    // The whole text from (x, y): with alpha 255 in one WFont::Draw call (with
    // `flag`), otherwise glyph by glyph through DrawGlyph with that alpha.
    virtual int DrawText(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int alpha,
                         uint32_t colour);
    // Right-aligned at x: the text's tail that fits into `width` (leading
    // characters are dropped) ends at x.
    virtual int DrawRightFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag,
                                 int alpha, uint32_t colour);
    // The whole text ending at x.
    virtual int DrawRight(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int alpha,
                          uint32_t colour);
    // Centred on x, leading characters dropped when the text is wider than
    // `width`, the rest fitted as DrawFitting does.
    virtual int DrawCentredFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag,
                                   int alpha, uint32_t colour);
    // The whole text centred on x (x - width / 2, rounded down).
    virtual int DrawCentred(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int alpha,
                            uint32_t colour);
    // Draws one glyph at (x, y): its alpha (user data) becomes `alpha`; mode 0
    // when alpha is 255, mode 3 otherwise. `f`, `code` and `colour` describe the
    // glyph for overrides. Returns 0.
    virtual int DrawGlyph(WCanvas* canvas, WChar* glyph, int x, int y, int alpha, WFont* f, uint32_t code,
                          uint32_t colour);

    // Not virtual. On a control that also has a TextShadow, call these
    // qualified (TextRenderer::SetFont): the shadow has its own font.
    WFont* GetFont() const { return font; }
    void SetFont(WFont* f) { font = f; }

    // Sum of the glyph widths of the text in the font (0 for a null text or font).
    static int MeasureText(WFont* f, const char* text);
    // Copies into `out` (`cap` bytes, always terminated) the text as it fits
    // into `width` pixels of the font: whole when it fits, else its longest
    // head of whole characters (trailing blanks dropped) followed by "...".
    // Returns the width of what was copied.
    static int FitWithEllipsis(WFont* f, const char* text, int width, char* out, size_t cap);

    WFont* font = nullptr;

protected:
    // The draw colour: kUseTextColor gives the TextColor's colour.
    uint32_t ResolveColour(uint32_t colour) const { return colour == kUseTextColor ? GetColor() : colour; }
    // Draws the characters whose first byte lies in [first, last] glyph by glyph
    // through DrawGlyph, starting at x; returns the pen position after them. The
    // caller advances the font's glyph stamp.
    int DrawGlyphRun(WCanvas* canvas, WFont* f, const char* text, int first, int last, int x, int y, int alpha,
                     uint32_t colour);
};
