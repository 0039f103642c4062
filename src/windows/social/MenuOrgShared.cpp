#include "windows/social/MenuOrgShared.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "ui/MenuButton.h"
#include "ui/MenuWindow.h"
#include "ui/TcbImage.h"
#include "windows/character/WindowParts.h"

namespace orgwin {

MenuButton* ButtonList::At(int rx, int ry) const { return winparts::ButtonAt(list.data(), int(list.size()), rx, ry); }

bool ButtonList::Press(int rx, int ry, WPARAM wParam, LPARAM lParam) const {
    MenuButton* b = At(rx, ry);
    if (!b) return false;
    b->Press(wParam, lParam);  // the click sound, then the handler
    return true;
}

bool ButtonList::Release(int rx, int ry, WPARAM wParam, LPARAM lParam) const {
    MenuButton* b = At(rx, ry);
    if (!b) return false;
    b->OnLButtonUp(wParam, lParam);
    return true;
}

bool ButtonList::Hover(int rx, int ry, WPARAM wParam, LPARAM lParam) const {
    return winparts::HoverButtons(list.data(), int(list.size()), rx, ry, wParam, lParam);
}

void ButtonList::Draw(WCanvas* canvas, int ox, int oy) const {
    winparts::DrawButtons(canvas, list.data(), int(list.size()), ox, oy);
}

void ButtonList::Forget(MenuWindow* window) const { winparts::ForgetWindow(window, list.data(), int(list.size())); }

void LoadBackground(MenuWindow& window, TcbImage& back, const char* path) {
    if (back.Load(path) == 0) {
        window.w = back.w;
        window.h = back.h;
    }
}

void ReadRaw(RecordView r, size_t off, size_t width, char* dst, size_t cap) {
    std::string_view t = r.Text(off, width);
    // A received name never carries a line break; one would end the lines that
    // send the name back to the server.
    t = t.substr(0, std::min(t.find('\r'), t.find('\n')));
    winparts::CopyText(t, dst, cap);
}

void ReadText(RecordView r, size_t off, size_t width, char* dst, size_t cap) {
    ReadRaw(r, off, width, dst, cap);
    // The conversion never lengthens past the buffer: it works in place.
    if (dst && cap) GbkToDisplayInPlace(dst);
}

void CutAtBlank(char* text) {
    if (char* blank = text ? std::strchr(text, ' ') : nullptr) *blank = 0;
}

void Text(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb, int wrapWidth) {
    winparts::DrawLabel(canvas, x, y, text, rgb, wrapWidth);
}

void Number(WCanvas* canvas, int x, int y, int value, uint32_t rgb) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%d", value);
    Text(canvas, x, y, buf, rgb);
}

void Centred(WCanvas* canvas, int cx, int y, const char* text, uint32_t rgb) {
    if (!text) return;
    Text(canvas, cx - 7 * int(std::strlen(text)) / 2, y, text, rgb);
}

void Bar(WCanvas* canvas, int x, int y, int w, int h, uint16_t pixel) {
    if (!canvas) return;
    for (int row = 0; row < h; ++row) canvas->FillSpan(x, y + row, w, pixel);
}

}  // namespace orgwin
