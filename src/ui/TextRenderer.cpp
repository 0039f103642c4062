#include "ui/TextRenderer.h"

#include <climits>
#include <cstring>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/GlyphWalker.h"
#include "ui/TextDraw.h"

namespace {

// Width of the text's last whole character.
int LastCharWidth(WFont* f, const char* text) {
    GlyphWalker walk(*f, text, 0);
    int last = 0;
    while (walk.Next()) last = walk.Width();
    return last;
}

int TextLength(const char* text) { return static_cast<int>(std::strlen(text)); }

}  // namespace

int TextRenderer::MeasureText(WFont* f, const char* text) {
    if (!f || !text) return 0;
    int total = 0;
    GlyphWalker walk(*f, text, 0);
    while (walk.Next()) total += walk.Width();
    return total;
}

int TextRenderer::FitWithEllipsis(WFont* f, const char* text, int width, char* out, size_t cap) {
    if (!out || cap == 0) return 0;
    out[0] = 0;
    if (!f || !text) return 0;
    static constexpr char kEllipsis[] = "...";
    const int whole = MeasureText(f, text), dots = MeasureText(f, kEllipsis);
    const size_t length = std::strlen(text);
    if (whole <= width && length < cap) {
        std::memcpy(out, text, length + 1);
        return whole;
    }
    // The head: whole characters while they and the dots fit, in width and in bytes.
    size_t head = 0;
    int used = 0;
    GlyphWalker walk(*f, text, 0);
    while (walk.Next()) {
        if (used + walk.Width() + dots > width || size_t(walk.Pos()) + sizeof kEllipsis > cap) break;
        used += walk.Width();
        head = size_t(walk.Pos());
    }
    while (head > 0 && text[head - 1] == ' ') used -= MeasureText(f, " "), --head;
    if (dots > width || head + sizeof kEllipsis > cap) return 0;
    std::memcpy(out, text, head);
    std::memcpy(out + head, kEllipsis, sizeof kEllipsis);
    return used + dots;
}

int TextRenderer::DrawGlyph(WCanvas* canvas, WChar* glyph, int x, int y, int alpha, WFont*, uint32_t, uint32_t) {
    if (!canvas || !glyph) return 3;
    glyph->SetUserData(alpha);
    canvas->SetPos(x, y);
    canvas->Draw(*glyph, alpha == 255 ? 0 : 3);
    return 0;
}

int TextRenderer::DrawRange(WCanvas* canvas, WFont* f, const char* text, int x, int y, int, int, int first, int last,
                            int alpha, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    const int len = TextLength(text);
    if (static_cast<unsigned>(first) >= static_cast<unsigned>(len)) return 3;
    if (last > len - 1) last = len - 1;
    colour = ResolveColour(colour);
    AdvanceGlyphStamp(*f);
    DrawGlyphRun(canvas, f, text, first, last, x, y, alpha, colour);
    return 0;
}

int TextRenderer::DrawGlyphRun(WCanvas* canvas, WFont* f, const char* text, int first, int last, int x, int y,
                               int alpha, uint32_t colour) {
    GlyphWalker walk(*f, text, RgbToPixel(colour), first, last < INT_MAX ? last + 1 : INT_MAX);
    walk.x = x;
    while (walk.Next()) {
        DrawGlyph(canvas, &walk.Glyph(), walk.x, y, alpha, f, walk.Code(), colour);
        walk.Advance();
    }
    return walk.x;
}

int TextRenderer::DrawFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag, int alpha,
                              int first, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    const int len = TextLength(text);
    if (len == 0) return 0;
    if (static_cast<unsigned>(first) >= static_cast<unsigned>(len)) return 3;
    int taken = 0;
    int last = first - 1;  // last byte of the last character taken
    GlyphWalker walk(*f, text, 0, first);
    while (walk.Next()) {
        const int w = walk.Width();
        if (taken + w + 3 >= width) break;
        taken += w;
        last = walk.Pos() - 1;
    }
    return DrawRange(canvas, f, text, x, y, flag, 0, first, last, alpha, colour);
}

int TextRenderer::DrawText(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int alpha,
                           uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    if (!*text) return 0;
    colour = ResolveColour(colour);
    if (alpha == 255) {
        canvas->SetPos(x, y);
        f->Draw(*canvas, text, colour, flag);
        return 0;
    }
    AdvanceGlyphStamp(*f);
    DrawGlyphRun(canvas, f, text, 0, TextLength(text) - 1, x, y, alpha, colour);
    return 0;
}

int TextRenderer::DrawRight(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int alpha,
                            uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    return DrawText(canvas, f, text, x - MeasureText(f, text), y, flag, alpha, colour);
}

int TextRenderer::DrawCentred(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int alpha,
                              uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    return DrawText(canvas, f, text, x - (MeasureText(f, text) >> 1), y, flag, alpha, colour);
}

int TextRenderer::DrawRightFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag,
                                   int alpha, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    if (!*text) return 0;
    const int total = MeasureText(f, text);
    // Leading characters are dropped until the rest, with the 3-pixel margin
    // the fitting keeps, fits: m is the room left beside the rest. Characters
    // without width never start the drawn part.
    int m = width - total;
    int skip = 0;
    int pos = 0;
    GlyphWalker walk(*f, text, 0);
    while (walk.Next()) {
        const int w = walk.Width();
        if (m > 3 && w != 0) break;
        m += w;
        skip += w;
        pos = walk.Pos();
    }
    return DrawFitting(canvas, f, text, x - total + skip, y, width, flag, alpha, pos, colour);
}

int TextRenderer::DrawCentredFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag,
                                     int alpha, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    if (!*text) return 0;
    const int total = MeasureText(f, text);
    const int halfLast = LastCharWidth(f, text) >> 1;
    int m = (width - total) >> 1;
    int pos = 0;
    GlyphWalker walk(*f, text, 0);
    while (walk.Next()) {
        const int w = walk.Width();
        if (m > halfLast && w != 0) break;
        m += w;
        pos = walk.Pos();
    }
    return DrawFitting(canvas, f, text, x - (total >> 1) + ((total - width) >> 1) + m, y, width, flag, alpha, pos,
                       colour);
}
