#include "ui/UiTextLabel.h"

#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"

// The shared renderer is default-initialised, not named here: naming it would
// value-initialise the virtual base, a zero fill GCC's thread sanitizer sizes
// by the whole class and reports as a write past the control. Its members all
// have initialisers.
UiTextLabel::UiTextLabel(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent, uint32_t style)
    : TextColor(0), UiTextControl(owner, x, y, w, h, parent, style) {}

UiTextLabel::UiTextLabel(MenuWindow* owner, int x, int y, int w, int h, WFont* f, UiElement* parent, uint32_t style)
    : TextColor(0), TextRenderer(f), UiTextControl(owner, x, y, w, h, parent, style) {}

int UiTextLabel::Draw(WCanvas* canvas) { return Render(canvas, draw_mode, alpha); }

int UiTextLabel::Render(WCanvas* canvas, int, int a) {
    WFont* f = TextRenderer::GetFont();
    if (!f || !canvas) return 3;
    const int fh = f->GetHeight();
    const int x0 = GetScreenX();
    const int y0 = GetScreenY();
    const int w = geom.w;
    const int h = geom.h;
    const int size = UsableSize();
    if (size > 0) text[size - 1] = 0;

    if (style & kStyleBorder) {
        const uint16_t pixel = RgbToPixel(GetColor());
        WLine across, down;
        // Top and left from the top-left corner, bottom and right back from the
        // bottom-right corner.
        if (across.Create(w, pixel, false)) {
            canvas->SetPos(x0, y0);
            canvas->Draw(across, 0);
            canvas->SetPos(x0 + 1, y0 + h);
            canvas->Draw(across, 0);
        }
        if (down.Create(h, pixel, true)) {
            canvas->SetPos(x0, y0);
            canvas->Draw(down, 0);
            canvas->SetPos(x0 + w, y0 + 1);
            canvas->Draw(down, 0);
        }
    }

    const bool margins = (style & kStyleNoMargin) == 0;
    int y;
    if (style & kStyleMiddle)
        y = y0 + (h >> 1) - (margins ? fh >> 1 : 0);
    else if (style & kStyleTop)
        y = y0 + (margins ? fh / 4 : 0);
    else
        y = y0 + h - fh - (margins ? fh / 4 : 0);

    int x;
    if (style & kStyleLeft)
        x = x0 + 3;
    else if (style & kStyleRight)
        x = x0 + w - (margins ? 3 : 0);
    else
        x = x0 + w / 2;

    // A text that would reach into the bottom margin is not drawn (whatever
    // 0x800 says).
    if (y + fh > y0 + h - fh / 4) return 0;

    const int flag = (style & kStyleFlag0) ? 0 : 1;
    const bool whole = (style & kStyleNoFit) != 0;
    const char* s = text.get();
    if (style & kStyleLeft) {
        if (whole)
            DrawText(canvas, f, s, x, y, flag, a, text_color);
        else
            DrawFitting(canvas, f, s, x, y, w, flag, a, 0, text_color);
    } else if (style & kStyleRight) {
        if (whole)
            DrawRight(canvas, f, s, x, y, flag, a, text_color);
        else
            DrawRightFitting(canvas, f, s, x, y, w, flag, a, text_color);
    } else {
        if (whole)
            DrawCentred(canvas, f, s, x, y, flag, a, text_color);
        else
            DrawCentredFitting(canvas, f, s, x, y, w, flag, a, text_color);
    }
    return 0;
}
