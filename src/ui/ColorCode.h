// Colour escapes inside texts.
//
// At an ESC byte the forms are tried in this order; a form is taken only when
// all its fixed bytes lie inside the text and match:
//
//   ESC [ 1 ; 3 N m        7 bytes  bright colour N ('1'..'7'; other N: no change)
//   ESC [ 2 ; 3 7 ; 0 m    9 bytes  back to the default colour
//   ESC [ 3 N m            5 bytes  dark colour N ('0'..'7'; other N: no change)
//   ESC L                  2 bytes  colour of the letter L (a letter or ']')
//   anything else          1 byte   the ESC alone is skipped
//
// An ESC followed by '[' that completes none of the three bracket forms is an
// unfinished escape: only the ESC is skipped and what follows is drawn as text.
// The default colour is the colour the drawing call was given.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr uint8_t kEscByte = 27;

// Which letter table an escape is read with: the standard one of the text
// drawers, or the outlined text's, which adds the letters a, d, e and f.
enum class ColorTable { Standard, Outline };

// Colour of a letter escape, or false when the letter changes nothing. 'N'
// gives the default colour.
bool ColorOfLetter(uint8_t letter, uint32_t defaultColour, ColorTable table, uint32_t& colour);
// Bright (ESC [ 1 ; 3 N m) and dark (ESC [ 3 N m) colours; false for an N
// outside the table.
bool BrightColor(uint8_t n, uint32_t& colour);
bool DarkColor(uint8_t n, uint32_t& colour);

// Reads the escape at text[0] (which must be ESC) inside the `len` bytes that
// remain, updates `colour` when the escape changes it and returns the number of
// bytes it takes (1, 2, 5, 7 or 9). Returns 0 when text[0] is not ESC or len is 0.
int ConsumeColorEscape(const char* text, size_t len, uint32_t defaultColour, ColorTable table, uint32_t& colour);

// Length of the escape at text[0] inside `len` bytes: 7, 9, 5 or 2, or 0 when
// text[0] is no ESC or the ESC starts no form (the line wrapper counts escapes
// as taking no columns).
int ColorEscapeLength(const char* text, size_t len);

// Reads one escape at the start of a zero-terminated text. Sets `colour` to the
// default first. Returns 0 when the text does not start with ESC, or when the
// ESC is followed by nothing or by a byte that is no letter, '[' or ']';
// otherwise sets `colour` by the standard table (a form that changes nothing
// leaves the default) and returns the number of bytes after the ESC: 6, 8, 4
// or 1. The caller skips the ESC and that many bytes.
int ParseColorCode(const char* text, uint32_t defaultColour, uint32_t* colour);
