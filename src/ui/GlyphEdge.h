// GlyphEdge: the one rule by which typed text stays readable on any field.
// A glyph drawn in the text colour gets an edge in a contrasting colour one
// pixel right and down of it, so light text reads on a light field and dark
// text on a dark one, and the gaps inside a letter stay open.
#pragma once
#include <cstdint>

class WCanvas;
class WFont;

// The edge colour (0xRRGGBB) for text of `colour`: light for black and grey
// text, a pale grey for red, a dark grey for everything else.
uint32_t OutlineColour(uint32_t colour);

// Draws the edge of character `code` (front to back: after the glyph itself,
// whose cell's top left is at (x, y)).
void DrawGlyphEdge(WCanvas& canvas, WFont& font, uint32_t code, uint16_t edgePixel, int x, int y);
