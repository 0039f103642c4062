// SpeechLayout: the size of a speech bubble over a figure, measured once when the
// text arrives on a grid of 7-pixel columns and 16-pixel rows. A line holds at
// most 20 columns; the bubble at most 5 rows, an emote line taking two. The
// painter draws frame and text from these numbers.
//
// Width units: a byte up to 0x80 is one column, a byte above 0x80 starts a
// two-byte character of two columns, an emote ("#" and one or two digits) ten;
// colour escapes and the "^vip*" prefix take none. Texts with three-byte UTF-8
// characters are thus measured a little wide; the painter breaks lines by the
// real glyph widths within the bubble.
#pragma once
#include <cstddef>
#include <cstdint>

class SpeechLayout {
public:
    static constexpr int kTallEntries = 20;  // text lines that can be marked tall
    static constexpr int kMaxRows = 5;
    static constexpr int kMaxColumns = 20;
    static constexpr int kColumnWidth = 7;
    static constexpr int kRowHeight = 16;
    static constexpr int kEmoteColumns = 10;

    // Measures the text in `speech` (at most `capacity` bytes, ending at its 0).
    // First "#88", "#89" and "#90".."#99" have their '#' turned into '0' in
    // place, so those numbers show as text and never as emotes.
    void Layout(char* speech, size_t capacity);

    int32_t lines = 1;                     // rows of 16 pixels
    int32_t width = 0;                     // columns of the widest line
    uint8_t line_tall[kTallEntries] = {};  // text line k holds an emote

private:
    static void Neutralise(char* speech, size_t n);
    static size_t EscapeLength(const uint8_t* s, size_t r, size_t n);
    // Starts a new text line of `rows` rows; true when the bubble is full.
    bool NewLine(int& w, int rows);

    int line_ = 0;  // current text line
};
