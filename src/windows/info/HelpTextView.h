// HelpTextView: the help window's page text. It lays a page out into lines
// (line breaks, wrapping at the view width, links kept whole) for the scroll
// bar, and draws it from the first shown line with its links, filling the
// link records that the window hit-tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

class WCanvas;
class WFont;

// One clickable link of the drawn page (position relative to the text origin;
// an inert link or a record without a link has width and height 0).
struct HelpLinkRecord {
    int x = 0, y = 0, width = 0, height = 0;
    uint32_t colour = 0;
    std::string display;  // at most 49 bytes
    std::string target;   // at most 257 bytes
};

class HelpTextView {
public:
    static constexpr int kWidth = 213, kHeight = 238;
    static constexpr int kMaxLines = 300;
    static constexpr int kLinkCount = 100;
    using Measure = std::function<int(uint32_t code)>;

    virtual ~HelpTextView() = default;

    // Lays the text out with glyph widths from `measure` and the font height;
    // returns the number of lines ended (a last line without a break is not
    // counted). Stops at the 300th line start.
    int Layout(std::string_view text, const Measure& measure, int fontHeight);
    // Draws from the first shown line at the canvas point (ox, oy) in `font`,
    // the text in `colour`; fills `links` with the links drawn and clears the
    // rest.
    void Draw(WCanvas* canvas, std::string_view text, HelpLinkRecord* links, int linkCount, int ox, int oy, WFont* font,
              uint32_t colour);

    int LineStart(int line) const { return line >= 0 && line < kMaxLines ? line_starts[line] : 0; }
    int line_starts[kMaxLines] = {};
    int line_count = 0;  // lines ended by the last layout
    int first_line = 0;  // set by the text scroll bar
};

// A font's glyph advance as a Measure (0 without a font).
HelpTextView::Measure FontMeasure(WFont* font);
