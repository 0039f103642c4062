// ChatLineFeed: what the chat box and the text box break their lines with —
// the emote icons (the game's set when none is given), the shared Tahoma font
// taken on first use, the clock stamped on lines and the character widths.
// Tests replace the clock and the widths.
#pragma once
#include <cstdint>
#include <functional>

#include "ui/ChatLineRing.h"

class EmoteIconSet;
class WFont;

class ChatLineFeed {
public:
    ChatLineFeed(int fontHeight, EmoteIconSet* emoteSet) : emotes(emoteSet), font_height_(fontHeight) {}
    EmoteIconSet* emotes = nullptr;
    mutable WFont* font = nullptr;  // from the font cache, taken on first use
    // Seconds of the wall clock stamped on completed lines (tests replace it).
    std::function<int64_t()> clock;
    // Pixel width of a character when breaking lines; the font's when unset.
    std::function<int(uint32_t)> measure;

protected:
    ~ChatLineFeed() = default;

    EmoteIconSet* Emotes() const;
    WFont* Font() const;
    int64_t Now() const;
    int GlyphWidth(uint32_t code) const;
    // The metrics of lines of `charsPerLine` units; starts a new glyph stamp on
    // the font, as a line about to be broken wants.
    ChatLineRing::Metrics LineMetrics(int charsPerLine) const;

private:
    int font_height_;
};
