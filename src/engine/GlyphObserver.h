// The glyph observer: sees every glyph that DrawGlyphRecord draws (the canvas,
// the glyph's record, its pen position and colour), so that a test can check
// the texts of whole frames. Null in the game: one test of a pointer per glyph.
#pragma once
#include <cstdint>

class WCanvas;
struct WGlyph;

using GlyphDrawObserver = void (*)(WCanvas& canvas, const WGlyph& glyph, int x, int y, uint16_t pixel);
extern GlyphDrawObserver g_glyphDrawObserver;
