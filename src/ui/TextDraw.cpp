#include "ui/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/ColorCode.h"
#include "ui/GlyphWalker.h"
#include "ui/KeptGlyphs.h"
#include "ui/WordWrap.h"

void AdvanceGlyphStamp(WFont& font) { font.cache_stamp = font.cache_clock + 1; }

namespace {

void NewLine(GlyphWalker& walk, int x0, int step) {
    walk.x = x0;
    walk.y += step;
}

// The loop of the marked-up drawers, from (x0, y0): colour escapes change the
// colour (the call's colour is their default); a line feed starts a new line
// `step` down when `lineFeeds` is set and is skipped otherwise; every glyph is
// drawn at the pen, the pen moved on, and `after(walk)` may break the line and
// returns false to stop. The glyph stamp is advanced first.
// `skip(walk)`, asked before each glyph, leaves that glyph out (not drawn, the
// pen not moved).
// `call` holds what decides the glyphs besides the place: a call drawn again
// unchanged is drawn from its kept glyphs.
template <class Skip, class After>
void DrawMarked(WCanvas& canvas, WFont& font, const TextCall& call, int x0, int y0, int step, bool lineFeeds,
                Skip&& skip, After&& after) {
    AdvanceGlyphStamp(font);
    KeptGlyphs* keep = nullptr;
    if (DrawKeptText(canvas, call, x0, y0, &keep)) return;
    const char* text = call.text;
    const uint32_t colour = call.colour;
    GlyphWalker walk(font, text, 0);
    walk.ReadColorEscapes(colour, ColorTable::Standard);
    walk.StopAtLineFeeds();
    walk.x = x0;
    walk.y = y0;
    while (walk.Next()) {
        if (walk.AtLineFeed()) {
            if (lineFeeds) NewLine(walk, x0, step);
            continue;
        }
        if (skip(walk)) continue;
        walk.Draw(canvas);
        if (keep) {
            keep->Add(walk.Glyph(), walk.x - x0, walk.y - y0);
            keep->EndAt(walk.x - x0, walk.y - y0);
        }
        walk.Advance();
        if (!after(walk)) break;
    }
}

template <class After>
void DrawMarked(WCanvas& canvas, WFont& font, const TextCall& call, int x0, int y0, int step, bool lineFeeds,
                After&& after) {
    DrawMarked(
        canvas, font, call, x0, y0, step, lineFeeds, [](const GlyphWalker&) { return false; },
        std::forward<After>(after));
}

TextCall MarkedCall(TextDrawer drawer, const WFont* font, const char* text, uint32_t colour, int32_t a, int32_t b = 0,
                    const WFont* second = nullptr) {
    TextCall call;
    call.drawer = drawer;
    call.font = font;
    call.second_font = second;
    call.colour = colour;
    call.layout[0] = a;
    call.layout[1] = b;
    call.text = text;
    return call;
}

// The lines of a text being drawn: the thread's buffer, kept from draw to draw
// so that a wrapped text drawn every frame allocates nothing once it has grown.
// A draw holds it while it lasts; one that finds it held (a draw within a draw)
// has a buffer of its own.
class WrapLineBuffer {
public:
    WrapLineBuffer() : held_(!shared_held_), lines_(held_ ? shared_ : own_) { shared_held_ = true; }
    ~WrapLineBuffer() {
        if (held_) shared_held_ = false;
    }
    WrapLineBuffer(const WrapLineBuffer&) = delete;
    WrapLineBuffer& operator=(const WrapLineBuffer&) = delete;
    std::vector<WrapLine>& Get() { return lines_; }

private:
    static thread_local std::vector<WrapLine> shared_;
    static thread_local bool shared_held_;
    bool held_;
    std::vector<WrapLine> own_;
    std::vector<WrapLine>& lines_;
};
thread_local std::vector<WrapLine> WrapLineBuffer::shared_;
thread_local bool WrapLineBuffer::shared_held_ = false;

// The breaks of a drawn text between words: the lines of WordWrap, laid out
// as the glyph-by-glyph drawers place glyphs (a character stays on its line
// while it starts `margin` short of the width, so the glyph that crosses that
// stays), measured in `measureFont`. The drawer asks Before each glyph and
// tells After it; the width's own test after each glyph (the pen `margin`
// short of the width) stays as the last resort for a text drawn in a wider
// font than it was measured in. The lines are made at the first glyph drawn
// (a kept text needs none).
class WordBreaks {
public:
    WordBreaks(WFont& measureFont, const char* text, uint32_t colour, int x0, int width, int margin, int step)
        : font_(measureFont), text_(text), colour_(colour), x0_(x0), width_(width), margin_(margin), step_(step) {}

    // Moves the pen to the next line where the text breaks before this glyph;
    // true for a blank at a break (left out).
    bool Before(GlyphWalker& walk) {
        if (width_ < 1) return false;
        if (!laid_) {
            laid_ = true;
            GlyphWalker measure(font_, text_, 0);
            measure.ReadColorEscapes(colour_, ColorTable::Standard);
            measure.StopAtLineFeeds();
            WrapWalked(measure, text_, width_ - margin_, WrapFit::Start, lines_.Get());
        }
        const std::vector<WrapLine>& lines = lines_.Get();
        const size_t at = size_t(walk.Start());
        while (line_ + 1 < lines.size() && at >= lines[line_ + 1].start) {
            // (A line feed moved the pen itself; so did the width's test.)
            if (text_[lines[line_].end] != '\n' && !fresh_) NewLine(walk, x0_, step_);
            fresh_ = true;
            ++line_;
        }
        return line_ < lines.size() && at >= lines[line_].end;
    }
    void After(GlyphWalker& walk) {
        fresh_ = false;
        if (width_ >= 1 && walk.x + margin_ >= x0_ + width_) {
            NewLine(walk, x0_, step_);
            fresh_ = true;
        }
    }

private:
    WFont& font_;
    const char* text_;
    uint32_t colour_;
    int x0_, width_, margin_, step_;
    bool laid_ = false;
    bool fresh_ = true;  // the pen stands at the start of a line
    WrapLineBuffer lines_;
    size_t line_ = 0;
};

}  // namespace

void DrawText(WCanvas* canvas, WFont* font, int x0, int y0, const char* text, uint32_t colour, int wrapWidth) {
    if (!canvas || !font || !text) return;
    const TextCall call = MarkedCall(TextDrawer::kText, font, text, colour, wrapWidth);
    WordBreaks breaks(*font, text, colour, x0, wrapWidth, kDrawTextStep, kDrawTextStep);
    DrawMarked(
        *canvas, *font, call, x0, y0, kDrawTextStep, true, [&](GlyphWalker& walk) { return breaks.Before(walk); },
        [&](GlyphWalker& walk) {
            breaks.After(walk);
            return true;
        });
}

void DrawShadowedText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour,
                      uint32_t shadowColour, const TextOffset* offsets, int count) {
    if (!canvas || !font || !text) return;
    count = offsets ? std::max(count, 0) : 0;
    // The offsets, four bits an axis, are part of what decides the glyphs.
    bool keepable = count <= kMaxTextShadows;
    uint64_t packed = 0;
    for (int i = 0; i < count && keepable; ++i) {
        const TextOffset& o = offsets[i];
        keepable = o.dx >= -8 && o.dx <= 7 && o.dy >= -8 && o.dy <= 7;
        packed |= uint64_t((o.dx & 15) | (o.dy & 15) << 4) << (8 * i);
    }
    KeptGlyphs* keep = nullptr;
    if (keepable) {
        TextCall call = MarkedCall(TextDrawer::kShadowedText, font, text, colour, 0);
        call.layout[2] = int32_t(shadowColour);
        call.layout[3] = count;
        call.layout[4] = int32_t(uint32_t(packed));
        call.layout[5] = int32_t(uint32_t(packed >> 32));
        if (DrawKeptText(*canvas, call, x, y, &keep)) return;
    }
    const GlyphsSeen seen(keep, *canvas, x, y);
    DrawText(canvas, font, x, y, text, colour, 0);
    for (int i = 0; i < count; ++i) DrawText(canvas, font, x + offsets[i].dx, y + offsets[i].dy, text, shadowColour, 0);
}

void DrawWrappedText(WCanvas* canvas, WFont* font, WFont* measureFont, int x0, int y0, const char* text,
                     uint32_t colour, int wrapWidth, int gap) {
    if (!canvas || !font || !text) return;
    if (!measureFont) measureFont = font;
    if (gap == 0) gap = kWrappedTextGap;
    if (measureFont != font) AdvanceGlyphStamp(*measureFont);
    const TextCall call = MarkedCall(TextDrawer::kWrappedText, font, text, colour, wrapWidth, gap, measureFont);
    WordBreaks breaks(*measureFont, text, colour, x0, wrapWidth, gap, gap);
    DrawMarked(
        *canvas, *font, call, x0, y0, gap, true, [&](GlyphWalker& walk) { return breaks.Before(walk); },
        [&](GlyphWalker& walk) {
            breaks.After(walk);
            return true;
        });
}

void DrawClippedText(WCanvas* canvas, WFont* font, int x0, int y0, const char* text, uint32_t colour, int width,
                     bool multiline) {
    if (!canvas || !font || !text) return;
    const TextCall call = MarkedCall(TextDrawer::kClippedText, font, text, colour, width, multiline);
    if (multiline) {
        WordBreaks breaks(*font, text, colour, x0, width, kClippedTextStep, kClippedTextStep);
        DrawMarked(
            *canvas, *font, call, x0, y0, kClippedTextStep, true,
            [&](GlyphWalker& walk) { return breaks.Before(walk); },
            [&](GlyphWalker& walk) {
                breaks.After(walk);
                return true;
            });
        return;
    }
    DrawMarked(*canvas, *font, call, x0, y0, kClippedTextStep, false,
               [&](GlyphWalker& walk) { return width <= 0 || walk.x + kClippedTextStep < x0 + width; });
}

int MeasureMarkedLine(WFont* font, const char* text) {
    if (!font || !text) return 0;
    GlyphWalker walk(*font, text, 0);
    walk.ReadColorEscapes(0, ColorTable::Standard);
    walk.StopAtLineFeeds();
    int width = 0;
    while (walk.Next())
        if (!walk.AtLineFeed()) width += walk.Width();
    return width;
}

void DrawPlainText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour) {
    if (!canvas || !font || !text) return;
    AdvanceGlyphStamp(*font);
    KeptGlyphs* keep = nullptr;
    if (DrawKeptText(*canvas, MarkedCall(TextDrawer::kPlainText, font, text, colour, 0), x, y, &keep)) return;
    // A character that would run past the byte limit is left out whole.
    GlyphWalker walk(*font, text, RgbToPixel(colour), 0, kPlainTextMaxBytes);
    walk.StopAtSplitChar();
    walk.x = x;
    walk.y = y;
    while (walk.Next()) {
        walk.Draw(*canvas);
        if (keep) {
            keep->Add(walk.Glyph(), walk.x - x, walk.y - y);
            keep->EndAt(walk.x - x, walk.y - y);
        }
        walk.Advance();
    }
}

void DrawFadedGlyph(WCanvas* canvas, WFont* font, WFont* workFont, uint32_t code, uint16_t pixel, int alpha,
                    int* outWidth) {
    if (outWidth) *outWidth = 0;
    if (!canvas || !font || !workFont) return;
    alpha = std::clamp(alpha, 0, 256);
    const WGlyph* src = font->GetChar(code);
    WGlyph* dst = workFont->GetChar(code);
    if (!src || !dst) return;
    if (src != dst && src->coverage && dst->coverage) {
        const int h = std::min(src->h, dst->h), w = std::min(src->w, dst->w);
        for (int r = 0; r < h; ++r) {
            const uint8_t* s = src->coverage + size_t(r) * size_t(src->w);
            uint8_t* d = dst->coverage + size_t(r) * size_t(dst->w);
            for (int c = 0; c < w; ++c)
                if (s[c]) d[c] = uint8_t(unsigned(s[c]) * unsigned(alpha) / 256u);
        }
        WFont::Rewritten(*dst);  // a text kept in the work font draws it anew
    }
    WChar glyph;
    if (!glyph.Create(*workFont, code, pixel)) return;
    if (outWidth) *outWidth = glyph.GetWidth();
    canvas->Draw(glyph, 0);
}
