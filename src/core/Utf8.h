// UTF-8 helpers used by every text drawer, the edit controls and the clipboard,
// and the two helpers that keep their GBK names but work on UTF-8 texts: every
// text inside the client is UTF-8, so they step over whole UTF-8 characters.
#pragma once
#include <cstddef>
#include <cstdint>

// Decodes the character at text + *pos and advances *pos past it. No validation:
// the lead byte alone decides the form (1, 2, 3, 4 or 5 bytes). Returns 0 (and
// leaves *pos) at the end of the text, for a null text, or when the form's bytes
// run past the terminator. Callers treat 0 as the end of the text.
uint32_t DecodeUtf8Char(const char* text, int* pos);

// Number of bytes the form led by `lead` takes (1..5), as DecodeUtf8Char steps.
inline int Utf8StepOf(uint8_t lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 5;
}

// Decodes into 16-bit units: clears `count` units of `dest`, then stores at most
// `count` units. Stops at the first form that would run past the end of the text.
// Returns dest, or null for a null text.
uint16_t* Utf8ToWide(uint16_t* dest, int count, const char* text);

// Encodes the 16-bit units of `wide` (zero-terminated) into at most `size` bytes
// of `dest`; a character that would not fit ends the conversion. Writes no
// terminator (callers pass a cleared buffer). Returns dest, or null when the wide
// text is empty or null.
char* WideToUtf8(char* dest, int size, const uint16_t* wide);

// Counts the characters whose first byte lies in [from, to).
int CountUtf8Chars(const char* text, int from, int to);

// The length of a text as the server counts it: the server keeps texts in a
// two-byte encoding, where an ASCII character takes one byte and every other
// character two. Limits the server sets on names and lines are in these units.
size_t ServerTextWidth(const char* text);
size_t ServerTextWidth(const char* text, size_t bytes);
// The bytes of the longest start of `text` (whole characters) whose server width
// is at most `limit`.
size_t ServerWidthPrefix(const char* text, size_t limit);
// True when `add_bytes` bytes of `add` joined to the first `bytes` bytes of
// `text` stay within a server width of `limit`.
bool FitsServerWidth(const char* text, size_t bytes, const char* add, size_t add_bytes, size_t limit);
// Copies that start into `out` (room for `size` bytes with the NUL, whole
// characters only); returns the bytes copied.
size_t CutToServerWidth(const char* text, size_t limit, char* out, size_t size);

// Drops a character cut off at the end of the text (a lead byte whose following
// bytes are missing): the terminator moves to where it starts.
void CutHalfGbkChar(char* text);

// True when the text holds a full-width symbol that names must not contain (the
// ideographic space, the vertical presentation forms and the private-use cells of
// the symbol rows). With `replace`, every byte of each such character becomes '-'.
bool HasGbkSymbol(char* text, bool replace);
