#include "ui/EditBox.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "engine/WPixel.h"
#include "ui/DrawingWindow.h"
#include "ui/FieldFit.h"
#include "ui/GlyphEdge.h"
#include "ui/GlyphWalker.h"
#include "ui/KeptDraw.h"
#include "ui/TextDraw.h"
#include "ui/TextFont.h"

char g_editBoxText[kEditBoxTextSize] = {};

namespace {

constexpr int kFontHeight = 12;
constexpr const char* kFontFace = "宋体";

// Overwrites bytes in a way the compiler keeps (the bytes may have held a
// password).
void Wipe(void* p, size_t n) {
    volatile unsigned char* b = static_cast<volatile unsigned char*>(p);
    while (n--) *b++ = 0;
}

// The number at the start of a text, 0 when there is none.
long long ReadNumber(const char* s) { return std::strtoll(s, nullptr, 10); }

}  // namespace

EditBox::EditBox(MenuWindow* owner, int x, int y, int width, int height, int maximum) {
    geometry.Init(owner, x, y, width, height);
    geometry.last_x = x;
    geometry.last_y = y;
    gdi_font = CreateGdiFont(FontDesc::Of(kFontHeight, 0, 400, kFontFace));
    if (gdi_font) font.Create(gdi_font, 0, 1024);
    visible_chars = width * 2 / FontHeight();
    max_len = maximum > 0 ? kTextSize : maximum;
    sel_bitmap.Create(8, 16);
    sel_bitmap.Clear(0);
}

EditBox::~EditBox() {
    // A box that goes while it has the keyboard must not stay the target of
    // the keyboard routing.
    if (g_focusEdit == this) ClearEditFocus();
    Wipe(text, sizeof text);
    font.Destroy();
    sel_bitmap.Destroy();
    DeleteObject(gdi_font);
    gdi_font = nullptr;
}

int EditBox::FontHeight() const {
    int h = font.IsValid() ? font.GetHeight() : kFontHeight;
    return h > 0 ? h : kFontHeight;
}

int EditBox::Length() const { return int(strnlen(text, kTextSize - 1)); }

int EditBox::Limit() const {
    int limit = max_len > 0 ? max_len : visible_chars;
    return std::min(limit, kMaxTextLen);
}

void EditBox::Reset() {
    Wipe(text, sizeof text);
    typed_.Drop();
    caret = scroll = blink = 0;
}

void EditBox::Clear() {
    Wipe(text, sizeof text);
    typed_.Drop();
    caret = scroll = 0;
}

void EditBox::SetText(const char* value) {
    if (!value) value = "";
    size_t n = WholeCharPrefix(value, strnlen(value, kTextSize), kMaxTextLen);
    // Copy through a move so that a text taken from this box itself stays right.
    std::memmove(text, value, n);
    Wipe(text + n, sizeof text - n);
    typed_.Drop();
    scroll = 0;
    caret = int(n);
    if (numeric) ApplyMaxValue();
    KeepCaretInView();
}

void EditBox::InsertText(const char* value) {
    if (!value) return;
    typed_.Drop();
    for (size_t i = 0; i < kTextSize && value[i]; ++i) InsertChar(uint8_t(value[i]));
    typed_.Drop();  // a character cut off at the end goes nowhere
}

// Typing rules: numeric boxes take '0'..'9' only; control bytes are never
// taken; the bytes of a multi-byte character are gathered and the character
// goes in whole when all of it fits the limit. A continuation byte without its
// lead, a lead byte no character starts with, and a character broken off by
// another byte are dropped.
void EditBox::InsertChar(uint8_t c) {
    if (numeric) {
        typed_.Drop();
        if (c >= '0' && c <= '9') InsertSequence(&c, 1);
        return;
    }
    if (c < 0x20) {
        typed_.Drop();
        return;
    }
    if (const int n = typed_.Feed(c)) {
        InsertSequence(typed_.Bytes(), n);
        typed_.Drop();
    }
}

void EditBox::InsertSequence(const uint8_t* bytes, int len) {
    int n = Length();
    if (len <= 0 || n + len > Limit()) return;
    if (server_width_limit > 0 && !FitsServerWidth(text, size_t(n), reinterpret_cast<const char*>(bytes), size_t(len),
                                                   size_t(server_width_limit))) {
        if (on_full) on_full();
        return;
    }
    caret = std::clamp(caret, 0, n);
    std::memmove(text + caret + len, text + caret, size_t(n - caret) + 1);
    std::memcpy(text + caret, bytes, size_t(len));
    caret += len;
    if (numeric) ApplyMaxValue();
    KeepCaretInView();
}

int EditBox::MaxNumber() const { return max_value >= 0 ? max_value : INT32_MAX; }

void EditBox::ApplyMaxValue() {
    if (ReadNumber(text) <= MaxNumber()) return;
    Wipe(text, sizeof text);
    std::snprintf(text, sizeof text, "%d", MaxNumber());
    CaretEnd();
}

int EditBox::Number() const { return int(std::clamp<long long>(ReadNumber(text), 0, MaxNumber())); }

void EditBox::CaretHome() { caret = scroll = 0; }

void EditBox::CaretEnd() {
    caret = Length();
    KeepCaretInView();
}

int EditBox::NextCharacter(int pos) const {
    const int n = Length();
    if (pos >= n) return n;
    return std::min(pos + Utf8StepOf(uint8_t(text[pos])), n);
}

int EditBox::PreviousCharacter(int pos) const {
    int start = 0;
    for (int i = 0; i < pos; i += Utf8StepOf(uint8_t(text[i]))) start = i;
    return start;
}

int EditBox::ShownWidth(int from, int to) {
    return FieldTextWidth(&font, text, from, to, FontHeight() / 2, password ? '*' : 0);
}

// The typing limit counts bytes, but the field shows what fits its pixels.
void EditBox::KeepCaretInView() {
    const int n = Length();
    caret = std::clamp(caret, 0, n);
    const FieldPieces pieces{[this](int pos) { return NextCharacter(pos); },
                             [this](int pos) { return PreviousCharacter(pos); },
                             [this](int from, int to) { return ShownWidth(from, to); }};
    scroll = FirstShownForCaret(GetScrollStart(), caret, n, geometry.w, kEndCaretRoom, pieces);
}

int EditBox::CharClass(int pos) const {
    int n = Length();
    if (pos >= n) return 1;
    if (pos < 0) return 1;
    int i = 0;
    while (i < pos) i += Utf8StepOf(uint8_t(text[i]));
    if (i != pos) return -1;
    return uint8_t(text[pos]) < 0x80 ? 1 : 0;
}

int EditBox::GetScrollStart() const {
    int s = std::clamp(scroll, 0, Length());
    while (s > 0 && CharClass(s) == -1) --s;
    return s;
}

void EditBox::CaretLeft() {
    select_all = 0;
    caret = std::max(caret - 1, 0);
    while (caret > 0 && CharClass(caret) == -1) --caret;
    KeepCaretInView();
}

void EditBox::CaretRight() {
    select_all = 0;
    int n = Length();
    caret = std::min(caret + 1, n);
    while (caret < n && CharClass(caret) == -1) ++caret;
    KeepCaretInView();
}

void EditBox::RemoveBytes(int at, int count) {
    int n = Length();
    if (at < 0 || at >= n || count <= 0) return;
    count = std::min(count, n - at);
    std::memmove(text + at, text + at + count, size_t(n - at - count) + 1);
    Wipe(text + n - count + 1, size_t(count));
}

void EditBox::Backspace() {
    select_all = 0;
    caret = std::clamp(caret, 0, Length());
    if (caret <= 0) return;
    // The whole character that ends at the caret goes, also at the text's end.
    const int start = PreviousCharacter(caret);
    RemoveBytes(start, caret - start);
    caret = start;
    KeepCaretInView();
}

void EditBox::Delete() {
    select_all = 0;
    int n = Length();
    if (caret < 0 || caret >= n) return;
    int count = CharClass(caret) == 0 ? Utf8StepOf(uint8_t(text[caret])) : 1;
    RemoveBytes(caret, count);
    KeepCaretInView();
}

void EditBox::Copy() {
    // A password never leaves the box.
    if (password) return;
    text[kTextSize - 1] = '\0';
    WClipboard_SetText(text);
}

void EditBox::Paste() {
    if (!WClipboard_HasText()) return;
    std::string clip = WClipboard_GetText();
    char buf[kMaxPasteLen + 1] = {};
    size_t n = WholeCharPrefix(clip.data(), clip.size(), kMaxPasteLen);
    std::memcpy(buf, clip.data(), n);
    Wipe(clip.data(), clip.size());
    InsertText(buf);
    Wipe(buf, sizeof buf);
}

void EditBox::Submit() {
    std::memcpy(g_editBoxText, text, sizeof g_editBoxText);
    g_editBoxText[kEditBoxTextSize - 1] = '\0';
    if (!on_enter) return;
    // The callback may close the window that owns this box: nothing of the box
    // is touched after it.
    const bool secret = password != 0;
    EnterCallback call = on_enter;
    call(g_editBoxText);
    if (secret) Wipe(g_editBoxText, sizeof g_editBoxText);
}

int EditBox::OnKeyDown(int vkey, LPARAM) {
    if (!focused) return 0;
    switch (vkey) {
        case kKeyEscape: Clear(); break;
        case kKeyHome: CaretHome(); break;
        case kKeyEnd: CaretEnd(); break;
        case kKeyLeft: CaretLeft(); break;
        case kKeyRight: CaretRight(); break;
        case kKeyBack: Backspace(); break;
        case kKeyDelete: Delete(); break;
        default: break;
    }
    return 0;
}

int EditBox::OnChar(int ch, LPARAM) {
    if (!focused) return 0;
    if (select_all && ch != kCharSelectAll) {
        Reset();
        select_all = 0;
    }
    switch (ch) {
        case kCharEnter: Submit(); break;
        case kCharSelectAll: select_all = 1; break;
        case kCharCopy: Copy(); break;
        case kCharPaste: Paste(); break;
        default:
            if (ch >= 0x20) InsertChar(uint8_t(ch & 0xFF));
            break;
    }
    return 0;
}

int EditBox::CharacterAt(int px) {
    const int n = Length();
    const int start = GetScrollStart();
    // The widths the draw gives the characters (a wide one is not two bytes wide).
    GlyphWalker walk(font, text, 0, start, n);
    if (password) walk.MaskWith('*');
    walk.x = geometry.last_x;
    return walk.CharacterUnder(px, FontHeight() / 2, n);
}

int EditBox::OnLButtonDown(WPARAM, LPARAM lParam) {
    select_all = 0;
    focused = 1;
    typed_.Drop();
    int column = std::clamp(CharacterAt(LParamX(lParam)), 0, Length());
    while (column > 0 && CharClass(column) == -1) --column;
    caret = column;
    KeepCaretInView();
    return 0;
}

void EditBox::SetPos(int x, int y) {
    geometry.x = x;
    geometry.y = y;
    geometry.SetDirty(true);
}

int EditBox::Draw(WCanvas& canvas, int wx, int wy, int thickness) {
    DrawAt(canvas, geometry.x + wx, geometry.y + wy, std::clamp(thickness, 0, FontHeight()) + 1, false);
    return 0;
}

int EditBox::DrawAbsolute(WCanvas& canvas) {
    const uint8_t before = canvas.change;
    canvas.change = 1;
    DrawAt(canvas, geometry.x, geometry.y, 1, true);
    if (before == 0 && canvas.all_change == 0) canvas.change = 0;
    return 0;
}

void EditBox::DrawAt(WCanvas& canvas, int x, int y, int endLines, bool absolute) {
    // Presses come in points of the presented area, which may lie anywhere on
    // the canvas (the game area sits off its corner): kept in those points.
    geometry.last_x = x - canvas.OriginX();
    geometry.last_y = y - canvas.OriginY();
    const TextHolderScope holder(x, y, geometry.w, geometry.h, "edit field");
    text[kTextSize - 1] = '\0';  // windows write the text directly
    const int half = FontHeight() / 2;
    const int base = y + 2 * half;
    const int n = Length();
    const int start = GetScrollStart();
    const bool showCaret = focused && blink < kBlinkShown;
    if (focused) NoteDrawAnimates();
    const uint16_t pixel = RgbToPixel(colour & 0xFFFFFF);
    const uint16_t edge = RgbToPixel(OutlineColour(colour));

    if (absolute && select_all) {
        // One block per shown byte, as far as the text reaches.
        int end = start;
        while (end < n && end - start < visible_chars) end += password ? 1 : Utf8StepOf(uint8_t(text[end]));
        end = std::min(end, n);
        sel_bitmap.SetUserData(kSelectAlpha);
        for (int i = 0; i < end - start; ++i) {
            canvas.SetPos(x + i * half, y);
            canvas.Draw(sel_bitmap, 3);
        }
    }

    if (font.IsValid()) AdvanceGlyphStamp(font);
    GlyphWalker walk(font, text, pixel, start, n);
    if (password) walk.MaskWith('*');
    walk.x = x;
    walk.y = y;
    // Whole characters as far as the field reaches: nothing is drawn past it.
    const int right = x + geometry.w;
    int pos = start;
    while (walk.Next() && walk.x + walk.PressWidth(half) <= right) {
        walk.Draw(canvas);
        if (walk.Made()) DrawGlyphEdge(canvas, font, walk.Code(), edge, walk.x, walk.y);
        if (showCaret && pos == caret) canvas.FillSpan(walk.x, base, std::min(walk.Width(), 2 * half), pixel);
        walk.x += walk.PressWidth(half);
        pos = walk.Pos();
    }
    const int pen = walk.x;
    const int endCaret = std::min(kEndCaretLen, right - pen);
    if (showCaret && pos == caret && endCaret > 0) {
        if (absolute) {
            canvas.FillSpan(pen, base, endCaret, pixel);
        } else {
            for (int i = 0; i < endLines; ++i) canvas.FillSpan(pen, base - (endLines - 1) + i, endCaret, pixel);
        }
    }
    blink = (blink + 1) % kBlinkPhases;
}
