// TextColor: the colour value every text object of a control shares. A control
// holds exactly one (a virtual base of its renderer, shadow and pulse), so they
// all read and write the same colour.
#pragma once
#include <cstdint>

class TextColor {
public:
    // Given as the colour of a draw, this value is not a colour: it stands for
    // the control's TextColor.
    static constexpr uint32_t kUseTextColor = 0x1ABCDEF;

    TextColor() = default;
    explicit TextColor(uint32_t c) : color(c) {}
    virtual ~TextColor() = default;

    virtual uint32_t GetColor() const { return color; }
    virtual void SetColor(uint32_t c) { color = c; }

    uint32_t color = 0;  // 0xRRGGBB
};
