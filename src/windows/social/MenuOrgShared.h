// MenuOrgShared: what the organisation windows share: their active-button
// lists, received texts copied and converted for display, and their drawing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/WTypes.h"
#include "net/RecordView.h"

class MenuButton;
class MenuWindow;
class TcbImage;
class WCanvas;

namespace orgwin {

// An offline member's row colour: a grey dark enough to read on the light
// member lists (the lighter grey 0xA0A0A0 read at about 2:1 there).
constexpr uint32_t kOfflineGrey = 0x6A6A6A;
// The bar behind a selected or hovered row of the member, war and friend
// lists: a pale gold on which the rows' red, blue and greens all read (on a
// saturated orange the red selected row read at 1.6:1, the green names at 2.2:1).
constexpr uint32_t kRowMark = 0xFFE8A8;

// The buttons a window offers at the moment, in hit-test order.
class ButtonList {
public:
    std::vector<MenuButton*> list;

    MenuButton* At(int rx, int ry) const;
    // A press: the button under the point plays its sound and runs; false when none.
    bool Press(int rx, int ry, WPARAM wParam, LPARAM lParam) const;
    bool Release(int rx, int ry, WPARAM wParam, LPARAM lParam) const;
    // Hover of the button under the point (its tip under it); false when none.
    bool Hover(int rx, int ry, WPARAM wParam, LPARAM lParam) const;
    void Draw(WCanvas* canvas, int ox, int oy) const;
    // Forgets the window's buttons as hovered, and the window as dragged.
    void Forget(MenuWindow* window) const;
};

// Loads a window's background from the open packs; it gives the window's size.
void LoadBackground(MenuWindow& window, TcbImage& back, const char* path);

// At most `width` bytes of the record's text at `off` (to its first 0 or line
// break), into dst (cap bytes, terminated, no character cut), converted for display.
void ReadText(RecordView r, size_t off, size_t width, char* dst, size_t cap);
template <size_t Cap>
void ReadText(RecordView r, size_t off, size_t width, char (&dst)[Cap]) {
    ReadText(r, off, width, dst, Cap);
}
// The same without the conversion (texts kept as received).
void ReadRaw(RecordView r, size_t off, size_t width, char* dst, size_t cap);
template <size_t Cap>
void ReadRaw(RecordView r, size_t off, size_t width, char (&dst)[Cap]) {
    ReadRaw(r, off, width, dst, Cap);
}
// Cuts a text at its first blank.
void CutAtBlank(char* text);

// A text in the window's 13-pixel font at the canvas point.
void Text(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb, int wrapWidth = 0);
// A formatted number.
void Number(WCanvas* canvas, int x, int y, int value, uint32_t rgb);
// A text centred at x as 7 pixels a byte.
void Centred(WCanvas* canvas, int cx, int y, const char* text, uint32_t rgb);
// A filled bar in RGB565 `pixel` (the selection highlight).
void Bar(WCanvas* canvas, int x, int y, int w, int h, uint16_t pixel);

}  // namespace orgwin
