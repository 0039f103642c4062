#include "scene/Marquee.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/ColorCode.h"
#include "ui/GlyphWalker.h"
#include "ui/TextDraw.h"

namespace {

// Paints a glyph record with its pen at (x, y) into the strip: the glyph's
// colour where it covers more than what the strip holds there. Clipped to the
// strip.
void PaintGlyph(WAlphaBitmap& strip, const WGlyph& g, int x, int y, uint16_t pixel) {
    if (!g.coverage || g.w <= 0 || g.h <= 0) return;
    const int64_t left = int64_t(x) + g.left, top = int64_t(y) + g.top;
    const int c0 = int(std::max<int64_t>(0, -left)), c1 = int(std::min<int64_t>(g.w, strip.GetW() - left));
    const int r0 = int(std::max<int64_t>(0, -top)), r1 = int(std::min<int64_t>(g.h, strip.GetH() - top));
    for (int r = r0; r < r1; ++r) {
        const int sy = int(top + r);
        uint16_t* row = strip.Row(sy);
        uint8_t* alpha = strip.ChannelLine(sy);
        const uint8_t* cov = g.coverage + size_t(r) * size_t(g.w);
        for (int c = c0; c < c1; ++c) {
            const unsigned v = std::min<unsigned>(cov[c], WFont::kCoverageMax);
            const uint8_t a = uint8_t(v * 255 / WFont::kCoverageMax);
            const int sx = int(left + c);
            if (a > alpha[sx]) {
                alpha[sx] = a;
                row[sx] = pixel;
            }
        }
    }
}

}  // namespace

Marquee::Marquee() {
    strip.Create(kWidth, kHeight);
    strip.ClearColor(kKey);
    pen_x = strip.GetW();
}

bool Marquee::Add(std::string text) {
    if (Full()) return false;
    queue.push_back(std::move(text));
    if (!running) {
        running = 1;
        pen_x = strip.GetW();
    }
    return true;
}

void Marquee::PaintText(const std::string& text, WFont& font) {
    AdvanceGlyphStamp(font);
    GlyphWalker walk(font, text.c_str(), RgbToPixel(kTextColour));
    walk.ReadColorEscapes(kTextColour, ColorTable::Standard);
    walk.x = pen_x;
    // Glyphs right of the strip cannot show: the walk ends there.
    while (walk.x < strip.GetW() && walk.Next()) {
        if (walk.Made() && walk.Glyph().Glyph()) PaintGlyph(strip, *walk.Glyph().Glyph(), walk.x, 0, walk.Pixel());
        walk.Advance();
    }
}

void Marquee::Draw(WCanvas& canvas, int x, int y, WFont* font) {
    if (!running) return;
    if (queue.empty()) {
        running = 0;
        return;
    }
    const std::string& text = queue.front();
    const int64_t n = int64_t(text.size());
    strip.ClearColor(kKey);
    std::fill(strip.ChannelLine(0), strip.ChannelLine(0) + size_t(strip.GetW()) * size_t(strip.GetH()), uint8_t(0));
    if (font) PaintText(text, *font);
    canvas.SetPos(x, y);
    canvas.Draw(strip, 4);

    pen_x -= 1;
    if (int64_t(pen_x) + kPixelsPerByte * n < 0) {
        queue.pop_front();
        if (queue.empty())
            running = 0;
        else
            pen_x = strip.GetW();
    }
}
