// WordWrap: where a text breaks into lines no wider than a given width. Lines
// break after the last space that still fits; a word wider than a whole line
// breaks between two of its characters, never inside one (the caller's measure
// steps over whole UTF-8 characters, escapes and icons). A line feed always
// starts a new line. The spaces at a break belong to neither line.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

struct WrapLine {
    size_t start = 0;  // first byte of the line
    size_t end = 0;    // the byte after its last drawn byte
    int width = 0;     // its width as measured
};

// Measures the piece of text that starts at byte `at`: returns its length in
// bytes (at least 1) and sets `*width` to its width (0 for escapes).
using WrapMeasure = std::function<size_t(std::string_view text, size_t at, int* width)>;

// The lines of `text` (empty text: no line). `maxWidth` below 1 counts as 1.
std::vector<WrapLine> WrapWords(std::string_view text, int maxWidth, const WrapMeasure& measure);
