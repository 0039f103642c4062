#include "ui/TextDraw.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/ColorCode.h"
#include "ui/GlyphWalker.h"
#include "ui/KeptGlyphs.h"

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

// Width of the word starting at byte `pos` in `font`, as the wrapper measures
// it: characters up to the next space, '?', '.', escape or line feed, while the
// pen plus the sum so far stays inside the line. `last` receives the width of
// the last character measured (unchanged when there is none).
int MeasureNextWord(WFont& font, const char* text, int pos, int penX, int lineEnd, int& last) {
    GlyphWalker word(font, text, 0, pos);
    int sum = 0;
    while (penX + sum <= lineEnd) {
        const uint8_t c = uint8_t(text[word.Pos()]);
        if (c == ' ' || c == '?' || c == '.' || c == kEscByte || c == '\n' || !word.Next()) break;
        last = word.Width();
        sum += last;
    }
    return sum;
}

}  // namespace

void DrawText(WCanvas* canvas, WFont* font, int x0, int y0, const char* text, uint32_t colour, int wrapWidth) {
    if (!canvas || !font || !text) return;
    const TextCall call = MarkedCall(TextDrawer::kText, font, text, colour, wrapWidth);
    DrawMarked(*canvas, *font, call, x0, y0, kDrawTextStep, true, [&](GlyphWalker& walk) {
        if (wrapWidth > 0 && walk.x + kDrawTextStep >= x0 + wrapWidth) NewLine(walk, x0, kDrawTextStep);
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
    const int lineEnd = x0 + wrapWidth;
    bool wrapped = false;  // the pen was just moved to a new line by the width
    // A blank the width broke before belongs to neither line: the next line
    // starts with the word.
    auto skip = [&](const GlyphWalker& walk) {
        const bool blank = wrapped && walk.Code() == ' ';
        wrapped = blank;
        return blank;
    };
    const TextCall call = MarkedCall(TextDrawer::kWrappedText, font, text, colour, wrapWidth, gap, measureFont);
    DrawMarked(*canvas, *font, call, x0, y0, gap, true, skip, [&](GlyphWalker& walk) {
        if (wrapWidth < 1) return true;
        const uint32_t code = walk.Code();
        if (code == ' ' || code == '?' || code == '.') {
            // Does the next word still fit on this line?
            int last = walk.Width();
            const int word = MeasureNextWord(*measureFont, text, walk.Pos(), walk.x, lineEnd, last) + gap - last;
            if (word < wrapWidth && walk.x + word >= lineEnd) {
                NewLine(walk, x0, gap);
                wrapped = true;
            }
        }
        if (walk.x + gap >= lineEnd) {
            NewLine(walk, x0, gap);
            wrapped = true;
        }
        return true;
    });
}

void DrawClippedText(WCanvas* canvas, WFont* font, int x0, int y0, const char* text, uint32_t colour, int width,
                     bool multiline) {
    if (!canvas || !font || !text) return;
    const TextCall call = MarkedCall(TextDrawer::kClippedText, font, text, colour, width, multiline);
    DrawMarked(*canvas, *font, call, x0, y0, kClippedTextStep, multiline, [&](GlyphWalker& walk) {
        if (width <= 0 || walk.x + kClippedTextStep < x0 + width) return true;
        if (!multiline) return false;
        NewLine(walk, x0, kClippedTextStep);
        return true;
    });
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
