#include "ui/UiShadowLabel.h"

// The renderer and the shadow are default-initialised, not named here (see
// UiTextLabel: a named virtual base is zero-filled first, which GCC's thread
// sanitizer reports as a write past the label).
UiShadowLabel::UiShadowLabel(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent, uint32_t style)
    : TextColor(0), UiTextLabel(owner, x, y, w, h, parent, style) {}

UiShadowLabel::UiShadowLabel(MenuWindow* owner, int x, int y, int w, int h, WFont* f, UiElement* parent, uint32_t style)
    : TextColor(0), TextRenderer(f), TextShadow(f), UiTextLabel(owner, x, y, w, h, f, parent, style) {}
