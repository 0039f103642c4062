#include "ui/TextShadow.h"

#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/TextDraw.h"

TextShadow::TextShadow(WFont* f) : TextRenderer(f), shadow_font(f) {
    // When this is part of a larger object, that object constructs the shared
    // renderer; the font still goes to it.
    if (f) TextRenderer::SetFont(f);
}

bool TextShadow::ShadowOffset(int n, int* dx, int* dy) const {
    if (n < 0) return false;
    // 64-bit offsets: large steps or depths cannot overflow.
    const int64_t ox = int64_t(step_x) * (n + 1);
    const int64_t oy = int64_t(step_y) * (n + 1);
    const bool moreX = step_x > 0 && (ox >> 8) < depth_x;
    const bool moreY = step_y > 0 && (oy >> 8) < depth_y;
    if (!moreX && !moreY) return false;
    if (dx) *dx = static_cast<int>(ox >> 8);
    if (dy) *dy = static_cast<int>(oy >> 8);
    return true;
}

int TextShadow::DrawRange(WCanvas* canvas, WFont* f, const char* text, int x, int y, int, int, int first, int last,
                          int alpha, uint32_t colour) {
    if (!text || !canvas || !f) return 3;
    const int len = static_cast<int>(std::strlen(text));
    if (len == 0) return 0;
    if (static_cast<unsigned>(first) >= static_cast<unsigned>(len)) return 3;
    if (last > len - 1) last = len - 1;
    colour = ResolveColour(colour);

    // The text pass first: on the front-to-back canvas it stays on top.
    AdvanceGlyphStamp(*f);
    DrawGlyphRun(canvas, f, text, first, last, x, y, alpha, colour);

    if (step_x == 0 || !shadow_font) return 0;
    AdvanceGlyphStamp(*shadow_font);
    int dx = 0, dy = 0;
    for (int n = 0; ShadowOffset(n, &dx, &dy); ++n)
        DrawGlyphRun(canvas, shadow_font, text, first, last, x + dx, y + dy, alpha, shadow_color);
    return 0;
}

int TextShadow::DrawShadowedGlyph(WCanvas* canvas, WChar* glyph, int x, int y, int alpha, WFont* f, uint32_t code,
                                  uint32_t colour) {
    if (!f || !canvas || !glyph) return 3;
    if (colour == kUseTextColor) colour = shadow_color;
    canvas->SetPos(x, y);
    canvas->Draw(*glyph, 0);
    if (shadow_font) {
        WChar shadow;
        shadow.Create(shadow_font, code, RgbToPixel(colour));
        shadow.SetUserData(alpha);
        const int mode = alpha == 255 ? 0 : 3;
        int dx = 0, dy = 0;
        for (int n = 0; ShadowOffset(n, &dx, &dy); ++n) {
            canvas->SetPos(x + dx, y + dy);
            canvas->Draw(shadow, mode);
        }
    }
    canvas->SetPos(x, y);
    canvas->Draw(*glyph, 0);
    return 0;
}
