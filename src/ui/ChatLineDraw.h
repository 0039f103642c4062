// ChatLineDraw: draws one stored line of the chat box or the text box: colour
// escapes, "^vip*X" colours, link tokens, emote icons and glyphs, walked from
// the line's start and never past its terminator.
#pragma once
#include <cstdint>

class EmoteIconSet;
class WBitmap;
class WCanvas;
class WFont;

struct ChatLineStyle {
    uint32_t default_colour = 0xFFFFFF;
    int64_t override_colour = -1;     // when not -1, every recognised escape selects it
    bool shadow = false;              // glyphs get a black shadow one pixel right and down
    bool underline_escapes = false;   // ESC '[' / ESC ']' turn an underline on and off
    bool emotes_need_marker = false;  // emote codes only in lines whose marker byte is 1
    bool marker = false;              // byte 0 is a marker; the text starts at byte 1
    int emote_rise = 17;              // big emotes are drawn this far up (into the row above)
    bool fixed_emote_width = true;    // 48 pixels; otherwise the icon's width rounded up to 7
    int unit_width = 0;               // when set, x keeps at least x0 + units x this
    bool expired = false;             // neither glyphs nor emotes are drawn
    WBitmap* shade = nullptr;         // drawn behind every glyph and emote when set
    int shade_double_rise = 0;        // and again this far up for a double-height line
};

// Colour of an escape at text[0] inside `len` bytes, as the chat and text boxes
// read them; returns the bytes it takes (1 for an ESC that starts no form).
// `underline` (may be null) is set to 1 / 0 by ESC '[' / ESC ']'. `recognised`
// (may be null) tells whether the escape selected a colour.
int ReadChatEscape(const char* text, int len, uint32_t defaultColour, uint32_t& colour, int* underline,
                   bool* recognised);
// Colour of a "^vip*" letter; false for a letter that changes nothing.
bool VipColour(char letter, uint32_t& colour);

// Draws `line` (the whole buffer, marker byte included when style.marker) at
// (x, y). Returns true when a big emote (icon below 89) was drawn.
bool DrawChatLine(WCanvas& canvas, WFont* font, EmoteIconSet* emotes, const char* line, int x, int y,
                  const ChatLineStyle& style);

// The element of a text under the pixel column `x` when the text starts at x0:
// colour escapes take no room, a link token its name's characters x half, an
// emote code 48 pixels (only when `countEmotes`), a character from 0x80 up
// 2 x half and any other byte half. A link or emote is hit when the point lies
// before its right end; a character too, unless `upperRow` (the point is on the
// upper row of a double-height line, where only emotes and links are). Returns
// the element's byte offset, or -1.
int FindChatElement(const char* text, int len, bool countEmotes, int x0, int x, int half, bool upperRow);
