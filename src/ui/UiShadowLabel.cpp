#include "ui/UiShadowLabel.h"

UiShadowLabel::UiShadowLabel(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent, uint32_t style)
    : TextColor(0), TextRenderer(), TextShadow(), UiTextLabel(owner, x, y, w, h, parent, style) {}

UiShadowLabel::UiShadowLabel(MenuWindow* owner, int x, int y, int w, int h, WFont* f, UiElement* parent, uint32_t style)
    : TextColor(0), TextRenderer(f), TextShadow(f), UiTextLabel(owner, x, y, w, h, f, parent, style) {}
