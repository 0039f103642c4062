#include "ui/TextButton.h"

#include <cstring>

#include "core/Config.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/DrawScope.h"
#include "ui/GlyphWalker.h"
#include "ui/MenuWindow.h"
#include "ui/TextDraw.h"
#include "ui/TextFont.h"

namespace {

constexpr uint8_t kEsc = 27;
constexpr uint8_t kCr = 13;
constexpr uint32_t kWhite = 0xFFFFFF;

// The colour an escape letter selects; false for a letter without one.
bool EscapeColour(uint8_t letter, uint32_t& rgb) {
    switch (letter) {
        case 'B': rgb = 0x0000FF; return true;
        case 'b': rgb = 0x00007F; return true;
        case 'C': rgb = 0x00FFFF; return true;
        case 'c': rgb = 0x007F7F; return true;
        case 'G': rgb = 0x00FF00; return true;
        case 'g': rgb = 0x007F00; return true;
        case 'K': rgb = 0x7F7F7F; return true;
        case 'k': rgb = 0x000000; return true;
        case 'M': rgb = 0xFF00FF; return true;
        case 'm': rgb = 0x7F007F; return true;
        case 'R': rgb = 0xFF0000; return true;
        case 'r': rgb = 0x7F0000; return true;
        case 'W': rgb = 0xFFFFFF; return true;
        case 'w': rgb = 0xBFBFBF; return true;
        case 'Y': rgb = 0xFFFF00; return true;
        case 'y': rgb = 0x7F7F00; return true;
        case 'p': rgb = 0xF076FC; return true;
        default: return false;
    }
}

}  // namespace

TextButton::TextButton(MenuWindow* owner, int x, int y, int w, int h) : StateButton(geom, true) {
    geom.Init(owner, x, y, w, h);
    const bool big5 = g_systemCodePage == 1;
    hfont = CreateGdiFont(FontDesc::Of(big5 ? 12 : 13, 0, 400, big5 ? "細明體" : "Tahoma"));
    font = std::make_unique<WFont>();
    font->Create(hfont, 0, 1024);
}

TextButton::~TextButton() {
    if (g_hoverTextButton == this) g_hoverTextButton = nullptr;
    if (font) font->Destroy();
    DeleteObject(hfont);
}

void TextButton::SetText(const char* source) {
    state_colors[1] = kWhite;
    int out = 0;
    if (source) {
        const auto* s = reinterpret_cast<const uint8_t*>(source);
        const int len = int(strnlen(source, kTextSize - 1));
        for (int i = 0; i < len; ++i) {
            const uint8_t c = s[i];
            if (c == kCr) continue;
            if (c == kEsc) {
                if (i + 1 >= len) break;  // an escape cut off at the end ends the text
                uint32_t rgb = 0;
                if (EscapeColour(s[i + 1], rgb)) state_colors[1] = rgb;
                ++i;
                continue;
            }
            text[out++] = char(c);
        }
    }
    text[out] = '\0';
    CutHalfGbkChar(text);  // no character cut in two at the 127-byte limit
    geom.dirty = 1;
}

int TextButton::Draw(WCanvas* canvas, int x, int y) {
    if (!canvas || !font) return 0;
    DrawScope scope(canvas, geom, geom.dirty);
    canvas->change = uint8_t(geom.dirty != 0);
    if (geom.MovedTo(x, y)) canvas->change = 1;
    const int index = (state >= kDisabled && state <= kPressed) ? state : kNormal;
    const uint16_t pixel = RgbToPixel(state_colors[index]);
    const int shift = state == kPressed ? 1 : 0;
    AdvanceGlyphStamp(*font);
    GlyphWalker walk(*font, text, pixel, 0, kTextSize - 1);
    walk.x = x + geom.x + shift;
    walk.y = y + geom.y + (geom.h - font->GetHeight()) / 2 + shift;
    while (walk.Next()) {
        walk.Draw(*canvas);
        walk.Advance();
    }
    return 0;
}

void TextButton::Hover(WPARAM wParam, LPARAM lParam) {
    OnMouseMove(wParam, lParam);
    g_hoverTextButton = this;
}
