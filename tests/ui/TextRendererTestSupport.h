// Helpers of the text renderer and label tests: a font whose glyph widths are
// pinned (so positions are exact whether or not the font files are installed)
// and a recorder of the glyphs a renderer hands to DrawGlyph.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Utf8.h"
#include "engine/FontFaces.h"
#include "engine/WFont.h"
#include "support/TestFonts.h"

class WCanvas;

namespace text_test {

using test_fonts::MakeFont;

// Gives every character of the UTF-8 text the pen step `width`.
inline void Pin(WFont& font, const char* text, int width) {
    int pos = 0;
    while (uint32_t code = DecodeUtf8Char(text, &pos)) font.GetChar(code)->advance = width;
}

// The code points of a UTF-8 text.
inline std::vector<uint32_t> Codes(const char* text) {
    std::vector<uint32_t> v;
    int pos = 0;
    while (uint32_t code = DecodeUtf8Char(text, &pos)) v.push_back(code);
    return v;
}

struct Drawn {
    uint32_t code;
    int x, y, alpha;
    uint32_t colour;
    WFont* font;
};

// Records every glyph the renderer part of Base draws, then draws it.
template <class Base>
class Recorder : public Base {
public:
    using Base::Base;
    int DrawGlyph(WCanvas* canvas, WChar* glyph, int x, int y, int alpha, WFont* f, uint32_t code,
                  uint32_t colour) override {
        drawn.push_back({code, x, y, alpha, colour, f});
        return Base::DrawGlyph(canvas, glyph, x, y, alpha, f, code, colour);
    }
    std::vector<uint32_t> DrawnCodes() const {
        std::vector<uint32_t> v;
        for (const Drawn& d : drawn) v.push_back(d.code);
        return v;
    }
    std::vector<int> DrawnX() const {
        std::vector<int> v;
        for (const Drawn& d : drawn) v.push_back(d.x);
        return v;
    }
    std::vector<Drawn> drawn;
};

}  // namespace text_test
