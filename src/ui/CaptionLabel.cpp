#include "ui/CaptionLabel.h"

#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/FontCache.h"
#include "ui/FontDesc.h"
#include "ui/GlyphWalker.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"

CaptionLabel::CaptionLabel(MenuWindow* owner, int x, int y, int w, int h, const char* text, const char* face,
                           int weight, int height, int width, int isVertical, int option)
    : vertical(isVertical) {
    geom.Init(owner, x, y, w, h);
    if (!text) return;
    const size_t len = strnlen(text, kCaptionSize);
    if (len >= 1 && len <= size_t(kMaxCaptionLen)) {
        std::memcpy(caption, text, len);
        caption[len] = '\0';
        caption_len = int(len);
    }
    FontDesc desc;
    desc.height = height;
    desc.width = width;
    desc.weight = weight;
    desc.option = option;
    if (face) desc.SetFace(face);
    SetFont(desc);
}

bool CaptionLabel::SetFont(const FontDesc& desc) {
    font = g_fontCache.Get(desc);
    return font != nullptr;
}

void CaptionLabel::CenterCaption() {
    if (!font || caption_len == 0) return;
    font_height = font->GetHeight();
    half_height = font_height / 2;
    int textW = 0;
    int textH = 0;
    if (vertical == 0) {
        // The glyphs' own widths, as DrawCaption steps them: a latin caption
        // counted in squares of the font's height stood left of its middle, and
        // one wider than its button in squares started at its left edge.
        textW = TextRenderer::MeasureText(font, caption);
        textH = font_height;
    } else {
        // Whole characters, as DrawCaption steps them.
        const int count = CountUtf8Chars(caption, 0, caption_len);
        textW = half_height;
        textH = count * (font_height + kVerticalGap);
    }
    if (textW > geom.w) textW = geom.w;
    if (textH > geom.h) textH = geom.h;
    caption_x = (geom.w - textW) / 2;
    caption_y = (geom.h - textH) / 2;
}

int CaptionLabel::SetStateColor(int index, uint32_t rgb) {
    if (index >= 0 && index < kColorCount) state_colors[index] = rgb;
    return index;
}

void CaptionLabel::DrawCaption(WCanvas* canvas, int x, int y) {
    if (caption_hidden == 1 || caption_len == 0 || !canvas || !font) return;
    const int index = (color_index >= 0 && color_index < kColorCount) ? color_index : 0;
    const uint16_t pixel = RgbToPixel(state_colors[index]);
    const int shift = color_index == pressed_index ? 1 : 0;
    AdvanceGlyphStamp(*font);
    GlyphWalker walk(*font, caption, pixel, 0, caption_len);
    walk.x = x + caption_x + shift;
    walk.y = y + caption_y + shift;
    while (walk.Next()) {
        walk.Draw(*canvas);
        if (vertical == 0)
            walk.Advance();
        else
            walk.y += font_height + kVerticalGap;
    }
}
