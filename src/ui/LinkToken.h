// Links inside texts: a player's name to whisper to, an item shown in the chat,
// a quest entry. A link is embedded as a token:
//
//   TAB open  colour ',' name '=' n1 [',' n2 [',' n3]]  TAB close
//
// open is '+' (player), '*' (item) or '#' (quest); close is '-', '/' or '$' (any
// close character ends any token). The colour is a decimal 0xRRGGBB value. The
// name of an item link carries its square brackets.
#pragma once
#include <cstdint>

class WCanvas;
class WFont;

// The markup characters: TAB, '=', the open and close characters.
constexpr char kLinkMarkup[9] = "\t=+-*/#$";
constexpr char kLinkTab = '\t';

struct LinkToken {
    static constexpr int kNameSize = 30;

    uint8_t complete = 0;       // 1 when a whole token was found
    int32_t kind = 0;           // 1 player link, 2 item or quest link; 0 when not complete
    int32_t length = -1;        // bytes from the TAB up to and including the close character
    int32_t name_start = -1;    // byte offset of the name
    int32_t name_chars = -1;    // UTF-8 characters of the name
    char name[kNameSize] = {};  // the name's first 29 bytes at most (whole characters)
    int32_t number1 = -1;
    int32_t number2 = -1;
    int32_t number3 = -1;
};

bool IsLinkOpen(char c);
bool IsLinkClose(char c);
// True when the text starts with TAB and an open character.
bool IsLinkStart(const char* text);
bool IsPlayerLink(const char* text);
bool IsItemLink(const char* text);
bool IsQuestLink(const char* text);

// Parses the token at the start of `text` into `out`. False when the text is
// null or starts no link; otherwise true, also for an incomplete token (then
// `complete` 0, `kind` 0 and the offsets and numbers -1). A complete token
// needs a ',' then an '=' followed by a number before its close pair; the
// second and third numbers are read only when their commas are there, so they
// otherwise keep what the caller put in `out`.
bool ParseLinkToken(const char* text, LinkToken* out);

// The three numbers of the complete token at the start of `text` (an item's or
// a quest's link); false, with nothing written, when it holds none.
bool ReadLinkNumbers(const char* text, int* first, int* second, int* third);

// True when the byte at `pos` belongs to a token (its TAB, body or close pair):
// gives the token's start and the position just after its close character and,
// when `out` is given, parses it. False at or past the text's end and outside
// every token.
bool FindLinkAround(const char* text, int pos, int* start, int* end, LinkToken* out);

// Draws the token's name at (*x, y) in the link's colour, underlined ('_'
// glyphs two pixels lower: red for a quest link, white otherwise), with a black
// shadow one pixel right and down when `shadow` is set; advances *x by the
// name's width and gives the token's length in bytes (the rest of the text when
// its close pair is missing; -1 and nothing drawn when no link starts there).
// A player link's name runs to the last '=' before the close pair; the others'
// to the first '='.
void DrawLinkToken(const char* text, WFont* font, WCanvas* canvas, int* x, int y, int* length, bool shadow);
