#include "ui/UiTextField.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "ui/KeptDraw.h"
#include "ui/TextDraw.h"

namespace {

// Adds `step` to each 8-bit channel of `c`, holding it at 255.
uint32_t RaiseChannels(uint32_t c, uint32_t step) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        const uint32_t v = std::min<uint32_t>(((c >> shift) & 0xFF) + ((step >> shift) & 0xFF), 0xFF);
        out |= v << shift;
    }
    return out;
}

// Characters of the font across `w` pixels: its average character width, or
// half its height for a font of natural width.
int CharsAcross(const WFont* f, int w) {
    if (!f) return -1;
    int cw = f->Desc().width;
    if (cw <= 0) cw = f->GetHeight() / 2;
    return cw > 0 ? std::max(w, 0) / cw : 0;
}

}  // namespace

// The renderer, shadow and pulse are default-initialised, not named here (see
// UiTextLabel: a named virtual base is zero-filled first, which GCC's thread
// sanitizer reports as a write past the field).
UiTextField::UiTextField(MenuWindow* owner, int x, int y, int w, int h, int length, UiElement* parent, uint32_t style)
    : TextColor(0xFFFFFF),
      UiShadowLabel(owner, x, y, w, h, parent, style),
      editor(std::make_unique<EditBoxElement>(owner, 0, 0, w, h, length, this)) {
    text_color = kUseTextColor;
}

UiTextField::~UiTextField() = default;

void UiTextField::SetWidth(int w) {
    geom.w = w;
    geom.dirty = 1;
    EditBox& box = Box();
    box.geometry.w = w;
    box.geometry.dirty = 1;
    const int n = CharsAcross(TextRenderer::GetFont(), w);
    if (n >= 0) box.visible_chars = n;
}

void UiTextField::SetHeight(int h) {
    geom.h = h;
    geom.dirty = 1;
    Box().geometry.h = h;
    Box().geometry.dirty = 1;
}

int UiTextField::SetText(const char* value) {
    EditBox& box = Box();
    box.SetText(value);
    box.caret = box.Length();
    box.scroll = box.caret > box.visible_chars ? box.caret - box.visible_chars : 0;
    CopyToLabel();
    return 0;
}

void UiTextField::CopyToLabel() {
    // The whole visible rest: text after the caret stays shown too.
    const EditBox& box = Box();
    const int start = std::clamp(box.GetScrollStart(), 0, box.Length());
    CopyStringN(text.get(), box.text + start, UsableSize(), INT_MAX);
}

void UiTextField::SetFocus(bool on) {
    Box().focused = on ? 1 : 0;
    if (on)
        ColorPulse::Start();
    else
        ColorPulse::Stop();
}

int UiTextField::OnMouseMove(WPARAM, LPARAM) { return 0; }

int UiTextField::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int r = editor->ActivateAt(wParam, lParam);
    if (r) ColorPulse::Start();
    return r;
}

void UiTextField::DropLeadingZeros() {
    EditBox& box = Box();
    const int len = box.Length();
    int zeros = 0;
    while (zeros < len && zeros < EditBox::kMaxTextLen && box.text[zeros] == '0') ++zeros;
    if (zeros == 0) return;
    std::memmove(box.text, box.text + zeros, size_t(len - zeros));
    std::memset(box.text + len - zeros, 0, size_t(zeros));
    box.caret = std::max(box.caret - zeros, 0);
    box.scroll = std::min(box.scroll, box.caret);
}

int UiTextField::OnChar(WPARAM wParam, LPARAM lParam) {
    EditBox& box = Box();
    if (!box.focused) return 0;
    if (box.numeric) DropLeadingZeros();
    box.OnChar(int(wParam), lParam);
    CopyToLabel();
    return 0;
}

int UiTextField::OnKeyDown(WPARAM wParam, LPARAM lParam) {
    EditBox& box = Box();
    if (!box.focused) return 0;
    box.OnKeyDown(int(wParam), lParam);
    CopyToLabel();
    if (wParam == kKeyEnter) ColorPulse::Stop();
    return 0;
}

int UiTextField::Render(WCanvas* canvas, int mode, int a) {
    EditBox& box = Box();
    box.blink = (box.blink + 1) % kBlinkPeriod;
    if (box.text[0] == 0 && box.numeric) SetLabelText("0");
    if (box.focused) ColorPulse::Step();
    if (box.focused) NoteDrawAnimates();
    return UiShadowLabel::Render(canvas, mode, a);
}

int UiTextField::DrawRange(WCanvas* canvas, WFont* f, const char* s, int x, int y, int, int, int first, int last, int a,
                           uint32_t colour) {
    if (!s) return 3;
    const int len = int(std::strlen(s));
    if (len == 0) return 0;
    if (!canvas || !f || first < 0 || first >= len) return 3;
    last = std::min(last, len - 1);
    colour = ResolveColour(colour);

    const EditBox& box = Box();
    const bool caretShown = box.focused && box.blink % kBlinkPeriod <= kBlinkShown;
    // The byte (in this text) of the character just before the caret.
    const int caretByte = box.caret - box.GetScrollStart() - 1;
    const bool onlyZero = std::strcmp(s, "0") == 0;
    int caretX = 0, caretW = 0;

    AdvanceGlyphStamp(*f);
    const uint16_t pixel = RgbToPixel(colour);
    int pos = first;
    int penX = x;
    while (pos <= last) {
        const int start = pos;
        const uint32_t code = DecodeUtf8Char(s, &pos);
        if (!code) break;
        WChar ch;
        ch.Create(f, code, pixel);
        DrawGlyph(canvas, &ch, penX, y, a, f, code, colour);
        if (caretShown && ((caretByte >= start && caretByte < pos) || (onlyZero && start == 0))) {
            caretX = penX;
            caretW = ch.GetWidth();
        }
        penX += ch.GetWidth();
    }
    if (caretW > 0) {
        const int under = y + f->GetHeight();
        WLine line;
        if (line.Create(caretW, RgbToPixel(colour))) {
            canvas->SetPos(caretX, under);
            canvas->Draw(line, 0);
        }
        if (line.Create(caretW, RgbToPixel(shadow_color))) {
            canvas->SetPos(caretX + 1, under + 1);
            canvas->Draw(line, 0);
        }
    }

    if (!shadow_font) return 0;
    AdvanceGlyphStamp(*shadow_font);
    uint32_t shade = shadow_color;
    int dx = 0, dy = 0;
    for (int n = 0; ShadowOffset(n, &dx, &dy); ++n) {
        DrawGlyphRun(canvas, shadow_font, s, first, last, x + dx, y + dy, a, shade);
        if (color_step) shade = RaiseChannels(shade, color_step);
    }
    return 0;
}
