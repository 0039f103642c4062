// Row measures on a drawn screen: where a picked colour shows in a rectangle,
// how the typed text of an edit field sits between the field's top and bottom
// edges, and which rows a button's caption fills.
#pragma once
#include <algorithm>
#include <cstdint>
#include <utility>

#include "support/GoldenPicture.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"

namespace frontend_test {

// The first and last rows of the rectangle that hold a pixel `differs` picks
// out; {-1, -1} when none does.
template <class Pick>
std::pair<int, int> RowsWith(const RgbaImage& img, int x0, int x1, int y0, int y1, Pick differs) {
    int top = -1, bottom = -1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (differs(img.At(x, y))) {
                if (top < 0) top = y;
                bottom = y;
                break;
            }
    return {top, bottom};
}

// The rows of the field's own colour left free above and below the typed
// text of `box`. The field is the run of its fill colour read down a column
// near its right end (clear of the text), around the box's middle; the text
// is every other colour in the left half of that run. `found` is false when
// the field holds no text.
struct TextInField {
    bool found = false;
    int above = 0, below = 0;
};
inline TextInField MeasureTextInField(const RgbaImage& img, const EditBox& box) {
    const ControlGeom& g = box.geometry;
    const int column = g.x + g.w - 12, mid = g.y + g.h / 2;
    const uint8_t* fill = img.At(column, mid);
    auto same = [&](const uint8_t* p) { return std::equal(p, p + 3, fill); };
    int top = mid, bottom = mid;
    while (top > 0 && same(img.At(column, top - 1))) --top;
    while (bottom < img.h - 1 && same(img.At(column, bottom + 1))) ++bottom;
    const auto [textTop, textBottom] =
        RowsWith(img, g.x + 2, g.x + g.w / 2, top, bottom + 1, [&](const uint8_t* p) { return !same(p); });
    TextInField r;
    r.found = textTop >= 0;
    if (r.found) {
        r.above = textTop - top;
        r.below = bottom - textBottom;
    }
    return r;
}

// The rows of a button's caption: its light letters (as drawn on the normal
// and the lit picture) inside the button's border.
inline std::pair<int, int> CaptionRows(const RgbaImage& img, const MenuButton& b) {
    const auto& g = b.geom;
    auto light = [](const uint8_t* p) { return p[0] > 0xE8 && p[1] > 0xD8 && p[2] > 0xA8; };
    return RowsWith(img, g.x + 3, g.x + g.w - 3, g.y + 3, g.y + g.h - 3, light);
}

}  // namespace frontend_test
