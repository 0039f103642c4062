// UiShadowLabel: a UiTextLabel whose fitted text gets the drop shadow of its
// TextShadow. The owner sets both fonts (TextRenderer::SetFont and
// TextShadow::SetFont) and may set the shadow colour and depths; depths of 0
// switch the shadow off. A label drawn whole (style 0x100) shows no shadow: only
// the fitted drawing goes through the range drawing the shadow replaces.
#pragma once
#include <cstdint>

#include "ui/TextShadow.h"
#include "ui/UiTextLabel.h"

class UiShadowLabel : public UiTextLabel, public virtual TextShadow {
public:
    UiShadowLabel(MenuWindow* owner, int x, int y, int w, int h, UiElement* parent = nullptr, uint32_t style = 0);
    // The font becomes the renderer's and the shadow's.
    UiShadowLabel(MenuWindow* owner, int x, int y, int w, int h, WFont* f, UiElement* parent, uint32_t style);
    ~UiShadowLabel() override = default;
};
