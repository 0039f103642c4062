#include "ui/GlyphEdge.h"

#include "engine/WCanvas.h"
#include "engine/WFont.h"

uint32_t OutlineColour(uint32_t colour) {
    colour &= 0xFFFFFF;
    if (colour == 0x7F7F7F || colour == 0) return 0xFFFFFF;
    if (colour == 0xFF0000) return 0xAFAFAF;
    return 0x404040;
}

void DrawGlyphEdge(WCanvas& canvas, WFont& font, uint32_t code, uint16_t edgePixel, int x, int y) {
    WChar edge;
    if (!edge.Create(font, code, edgePixel)) return;
    // Below and right only: an edge beside the glyph as well would fill the
    // one-pixel gaps inside the letters (the dot of an "i" ran into its stem).
    canvas.SetPos(x + 1, y + 1);
    canvas.Draw(edge, 1);
}
