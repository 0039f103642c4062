// UiTextLabel: a short text aligned inside the control's rectangle, drawn by the
// control's TextRenderer in `text_color` (style bits in UiTextControl.h).
//
// Horizontal: 0x01 left, 3 pixels from the left edge; 0x02 right, 3 pixels from
// the right edge; otherwise centred. Vertical: 0x20 centred, else 0x04 top (a
// quarter of the font height below it), otherwise bottom (a quarter above it).
// 0x800 drops the right and the top/bottom margins. A text that would reach
// into the bottom quarter-height margin is not drawn at all. Unless 0x100 is
// set, the text is fitted into the width: a left-aligned text loses its end,
// a right-aligned one its start.
//
// The owner gives the renderer a font (TextRenderer::SetFont) before the label
// can draw. Draw and Render do not test `visible`.
#pragma once
#include <cstdint>

#include "ui/TextRenderer.h"
#include "ui/UiTextControl.h"

class UiTextLabel : public UiTextControl, public virtual TextColor, public virtual TextRenderer {
public:
    UiTextLabel(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent = nullptr, uint32_t style = 0);
    UiTextLabel(MenuWindow* owner, int x, int y, int w, int h, WFont* f, UiElement* parent, uint32_t style);
    ~UiTextLabel() override = default;

    // Render (canvas, draw_mode, alpha).
    int Draw(WCanvas* canvas) override;
    // `mode` is not read. 3 without a font (or canvas); otherwise 0.
    int Render(WCanvas* canvas, int mode, int alpha) override;
};
