#include "ui/TextRenderer.h"

#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/TextDraw.h"

namespace {

// Width of the glyph of `code` in the font (its pen step).
int GlyphWidth(WFont* f, uint32_t code) {
    WChar ch;
    ch.Create(f, code, 0);
    return ch.GetWidth();
}

// Width of the text's last whole character.
int LastCharWidth(WFont* f, const char* text) {
    int pos = 0;
    uint32_t last = 0;
    while (uint32_t code = DecodeUtf8Char(text, &pos)) last = code;
    return last ? GlyphWidth(f, last) : 0;
}

int TextLength(const char* text) { return static_cast<int>(std::strlen(text)); }

}  // namespace

int TextRenderer::MeasureText(WFont* f, const char* text) {
    if (!f || !text) return 0;
    int total = 0;
    int pos = 0;
    while (uint32_t code = DecodeUtf8Char(text, &pos)) total += GlyphWidth(f, code);
    return total;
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
    const uint16_t pixel = RgbToPixel(colour);
    int pos = first;
    while (pos <= last) {
        const uint32_t code = DecodeUtf8Char(text, &pos);
        if (!code) break;
        WChar ch;
        ch.Create(f, code, pixel);
        DrawGlyph(canvas, &ch, x, y, alpha, f, code, colour);
        x += ch.GetWidth();
    }
    return x;
}

int TextRenderer::DrawFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width, int flag,
                              int alpha, int first, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    const int len = TextLength(text);
    if (len == 0) return 0;
    if (static_cast<unsigned>(first) >= static_cast<unsigned>(len)) return 3;
    int taken = 0;
    int last = first - 1;  // last byte of the last character taken
    int pos = first;
    for (;;) {
        const uint32_t code = DecodeUtf8Char(text, &pos);
        if (!code) break;
        const int w = GlyphWidth(f, code);
        if (taken + w + 3 >= width) break;
        taken += w;
        last = pos - 1;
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
    const uint16_t pixel = RgbToPixel(colour);
    AdvanceGlyphStamp(*f);
    int pos = 0;
    while (uint32_t code = DecodeUtf8Char(text, &pos)) {
        WChar ch;
        ch.Create(f, code, pixel);
        DrawGlyph(canvas, &ch, x, y, alpha, f, code, colour);
        x += ch.GetWidth();
    }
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
    for (;;) {
        int next = pos;
        const uint32_t code = DecodeUtf8Char(text, &next);
        if (!code) break;
        const int w = GlyphWidth(f, code);
        if (m > 3 && w != 0) break;
        m += w;
        skip += w;
        pos = next;
    }
    return DrawFitting(canvas, f, text, x - total + skip, y, width, flag, alpha, pos, colour);
}

int TextRenderer::DrawCentredFitting(WCanvas* canvas, WFont* f, const char* text, int x, int y, int width,
                                     int flag, int alpha, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    if (!*text) return 0;
    const int total = MeasureText(f, text);
    const int halfLast = LastCharWidth(f, text) >> 1;
    int m = (width - total) >> 1;
    int pos = 0;
    for (;;) {
        int next = pos;
        const uint32_t code = DecodeUtf8Char(text, &next);
        if (!code) break;
        const int w = GlyphWidth(f, code);
        if (m > halfLast && w != 0) break;
        m += w;
        pos = next;
    }
    return DrawFitting(canvas, f, text, x - (total >> 1) + ((total - width) >> 1) + m, y, width, flag, alpha, pos,
                       colour);
}
