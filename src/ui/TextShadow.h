// TextShadow: a drop shadow under the text of the renderer it sits on. It
// replaces the renderer's range drawing: the text is drawn first (so it stays on
// top on the front-to-back canvas), then copies of it in the shadow colour and
// font, each offset by one more step (in 1/256 pixel), as long as the offset has
// not reached the depth in at least one direction.
//
// With the defaults (steps 255, depths 2) that gives two copies, at (0, 0) and
// (1, 1), in 0x808080. Depths of 0 (or a step of 0 in x) switch the shadow off.
// A direction whose step is 0 or negative never advances, so it never keeps the
// copies going.
//
// Naming: the shadow colour's accessors are GetShadowColor / SetShadowColor, so
// that they do not take over TextColor's virtual GetColor / SetColor. GetFont and
// SetFont here are the shadow font; on a label call them qualified
// (TextShadow::SetFont, TextRenderer::SetFont).
#pragma once
#include <cstdint>

#include "ui/TextRenderer.h"

class TextShadow : public virtual TextRenderer {
public:
    TextShadow() = default;
    // The font becomes both the shadow font and the renderer's font.
    explicit TextShadow(WFont* f);
    ~TextShadow() override = default;

    // The text pass in `colour` and `f`, then the shadow copies of the range in
    // shadow_color and shadow_font. Null text (or canvas, or font) or a start
    // byte outside the text: 3; an empty text: 0.
    int DrawRange(WCanvas* canvas, WFont* f, const char* text, int x, int y, int flag, int reserved, int first,
                  int last, int alpha, uint32_t colour) override;
    // One glyph with its shadow: the glyph at (x, y) with mode 0, the shadow
    // copies of `code` in shadow_font and `colour` (kUseTextColor: shadow_color)
    // with mode 0 (alpha 255) or 3, then the glyph again with mode 0. 3 when `f`
    // is null.
    virtual int DrawShadowedGlyph(WCanvas* canvas, WChar* glyph, int x, int y, int alpha, WFont* f, uint32_t code,
                                  uint32_t colour);

    uint32_t GetShadowColor() const { return shadow_color; }
    void SetShadowColor(uint32_t c) { shadow_color = c; }
    int GetStepX() const { return step_x; }
    void SetStepX(int v) { step_x = v; }
    int GetStepY() const { return step_y; }
    void SetStepY(int v) { step_y = v; }
    int GetDepthX() const { return depth_x; }
    void SetDepthX(int v) { depth_x = v; }
    int GetDepthY() const { return depth_y; }
    void SetDepthY(int v) { depth_y = v; }
    uint32_t GetColorStep() const { return color_step; }
    void SetColorStep(uint32_t v) { color_step = v; }
    WFont* GetFont() const { return shadow_font; }
    void SetFont(WFont* f) { shadow_font = f; }

    // The offset of shadow copy `n` (0, 1, ...) in whole pixels, or false when
    // there is no such copy. Copies stop at the first offset whose integer part
    // has reached the depth in every direction that advances.
    bool ShadowOffset(int n, int* dx, int* dy) const;

    uint32_t shadow_color = 0x808080;
    int step_x = 255;  // 1/256 pixel per copy
    int step_y = 255;
    int depth_x = 2;  // pixels
    int depth_y = 2;
    uint32_t color_step = 0x010101;  // per channel, for the text field's shadow
    WFont* shadow_font = nullptr;
};
