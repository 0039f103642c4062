// Marquee: the strip of the game screen through which server announcements
// scroll, one after the other, from the strip's right edge to its left by one
// pixel per frame. At most 512 announcements wait; more are dropped.
//
// The current text is drawn glyph by glyph into a 420 x 14 strip whose
// background is the colour key 0xF81F, and the strip is copied onto the screen
// keyed, so only the glyphs show. Glyphs are painted with their coverage as the
// strip's alpha, clipped to the strip.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

#include "engine/WObject.h"

class WCanvas;
class WFont;

class Marquee {
public:
    static constexpr int kWidth = 420;
    static constexpr int kHeight = 14;
    static constexpr size_t kQueueLimit = 512;
    static constexpr uint16_t kKey = 0xF81F;
    // A text has left the strip once the pen start lies this many pixels per
    // byte left of the strip.
    static constexpr int kPixelsPerByte = 7;
    static constexpr uint32_t kTextColour = 0xFFFFFF;

    Marquee();

    // Queues a text (already in display form); false, and nothing queued, when
    // 512 wait already. Starts the scroll when it was idle.
    bool Add(std::string text);
    bool Full() const { return queue.size() >= kQueueLimit; }

    // One frame: the front text at the current offset into the strip, the strip
    // onto the canvas at (x, y) (canvas pixels), then one pixel further left;
    // a text that has left the strip makes way for the next. Without a font the
    // text scrolls unseen.
    void Draw(WCanvas& canvas, int x, int y, WFont* font);

    std::deque<std::string> queue;  // oldest first
    WAlphaBitmap strip;
    uint8_t running = 0;  // 1 while the queue is being shown
    int32_t pen_x = 0;    // x of the current text's first character inside the strip

private:
    void PaintText(const std::string& text, WFont& font);
};
