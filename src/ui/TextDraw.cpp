#include "ui/TextDraw.h"

#include <algorithm>
#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/ColorCode.h"

void AdvanceGlyphStamp(WFont& font) { font.cache_stamp = font.cache_clock + 1; }

namespace {

// Draws one glyph with its pen position at (x, y); returns its width.
int DrawGlyphAt(WCanvas& canvas, WChar& glyph, WFont& font, uint32_t code, uint32_t colour, int x, int y) {
    if (!glyph.Create(font, code, RgbToPixel(colour))) return 0;
    canvas.SetPos(x, y);
    canvas.Draw(glyph, 1);
    return glyph.GetWidth();
}

}  // namespace

void DrawText(WCanvas* canvas, WFont* font, int x0, int y0, const char* text, uint32_t colour, int wrapWidth) {
    if (!canvas || !font || !text) return;
    AdvanceGlyphStamp(*font);
    const int len = int(std::strlen(text));
    uint32_t current = colour;
    int x = x0, y = y0;
    WChar glyph;
    int i = 0;
    while (i < len) {
        const uint8_t b = uint8_t(text[i]);
        if (b == kEscByte) {
            i += ConsumeColorEscape(text + i, size_t(len - i), colour, ColorTable::Standard, current);
            continue;
        }
        if (b == '\n') {
            x = x0;
            y += kDrawTextStep;
            ++i;
            continue;
        }
        const uint32_t code = DecodeUtf8Char(text, &i);
        if (code == 0) break;
        x += DrawGlyphAt(*canvas, glyph, *font, code, current, x, y);
        if (wrapWidth > 0 && x + kDrawTextStep >= x0 + wrapWidth) {
            x = x0;
            y += kDrawTextStep;
        }
    }
}

void DrawWrappedText(WCanvas* canvas, WFont* font, WFont* measureFont, int x0, int y0, const char* text,
                     uint32_t colour, int wrapWidth, int gap) {
    if (!canvas || !font || !text) return;
    if (!measureFont) measureFont = font;
    if (gap == 0) gap = kWrappedTextGap;
    AdvanceGlyphStamp(*font);
    if (measureFont != font) AdvanceGlyphStamp(*measureFont);
    const int len = int(std::strlen(text));
    uint32_t current = colour;
    int x = x0, y = y0;
    WChar glyph, measured;
    int i = 0;
    while (i < len) {
        const uint8_t b = uint8_t(text[i]);
        if (b == kEscByte) {
            i += ConsumeColorEscape(text + i, size_t(len - i), colour, ColorTable::Standard, current);
            continue;
        }
        if (b == '\n') {
            x = x0;
            y += gap;
            ++i;
            continue;
        }
        const uint32_t code = DecodeUtf8Char(text, &i);
        if (code == 0) break;
        const int w = DrawGlyphAt(*canvas, glyph, *font, code, current, x, y);
        x += w;
        if (wrapWidth < 1) continue;
        if (code == ' ' || code == '?' || code == '.') {
            // Measure the next word; does it still fit on this line?
            int sum = 0, last = w;
            int j = i;
            while (j < len && x + sum <= x0 + wrapWidth) {
                const uint8_t c = uint8_t(text[j]);
                if (c == ' ' || c == '?' || c == '.' || c == kEscByte || c == '\n') break;
                const uint32_t next = DecodeUtf8Char(text, &j);
                if (next == 0) break;
                measured.Create(*measureFont, next, 0);
                last = measured.GetWidth();
                sum += last;
            }
            const int word = sum + gap - last;
            if (word < wrapWidth && x + word >= x0 + wrapWidth) {
                x = x0;
                y += gap;
            }
        }
        if (x + gap >= x0 + wrapWidth) {
            x = x0;
            y += gap;
        }
    }
}

void DrawClippedText(WCanvas* canvas, WFont* font, int x0, int y0, const char* text, uint32_t colour, int width,
                     bool multiline) {
    if (!canvas || !font || !text) return;
    AdvanceGlyphStamp(*font);
    const int len = int(std::strlen(text));
    uint32_t current = colour;
    int x = x0, y = y0;
    WChar glyph;
    int i = 0;
    while (i < len) {
        const uint8_t b = uint8_t(text[i]);
        if (b == kEscByte) {
            i += ConsumeColorEscape(text + i, size_t(len - i), colour, ColorTable::Standard, current);
            continue;
        }
        if (b == '\n') {
            if (multiline) {
                x = x0;
                y += kClippedTextStep;
            }
            ++i;
            continue;
        }
        const uint32_t code = DecodeUtf8Char(text, &i);
        if (code == 0) break;
        x += DrawGlyphAt(*canvas, glyph, *font, code, current, x, y);
        if (width > 0 && x + kClippedTextStep >= x0 + width) {
            if (!multiline) break;
            x = x0;
            y += kClippedTextStep;
        }
    }
}

void DrawPlainText(WCanvas* canvas, WFont* font, int x, int y, const char* text, uint32_t colour) {
    if (!canvas || !font || !text) return;
    char line[kPlainTextMaxBytes + 1] = {};
    std::memcpy(line, text, strnlen(text, kPlainTextMaxBytes));
    AdvanceGlyphStamp(*font);
    WChar glyph;
    int i = 0;
    while (i < kPlainTextMaxBytes) {
        const uint32_t code = DecodeUtf8Char(line, &i);
        if (code == 0) break;
        x += DrawGlyphAt(*canvas, glyph, *font, code, colour, x, y);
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
    }
    WChar glyph;
    if (!glyph.Create(*workFont, code, pixel)) return;
    if (outWidth) *outWidth = glyph.GetWidth();
    canvas->Draw(glyph, 0);
}
