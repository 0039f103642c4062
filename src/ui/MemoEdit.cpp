#include "ui/MemoEdit.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/DrawScope.h"
#include "ui/DrawingWindow.h"
#include "ui/FieldFit.h"
#include "ui/FontCache.h"
#include "ui/GlyphEdge.h"
#include "ui/GlyphWalker.h"
#include "ui/KeptDraw.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/WordWrap.h"

namespace {

int Columns(uint8_t lead) { return lead < 0x80 ? 1 : 2; }

}  // namespace

MemoEdit::MemoEdit(MenuWindow* owner, int x, int y, int width, int height) {
    geom.Init(owner, x, y, width, height);
    geom.last_x = x;
    geom.last_y = y;
    visible_lines = std::max(height / kFontHeight, 1);
    Clear();
}

MemoEdit::~MemoEdit() {
    // A memo that goes while it has the keyboard must not stay its target.
    if (g_focusEdit == this) ClearEditFocus();
}

WFont* MemoEdit::Font() const {
    if (!font) {
        FontDesc desc;
        desc.height = kFontHeight;
        desc.width = 6;
        font = g_fontCache.Get(desc);
    }
    return font;
}

int MemoEdit::Length() const { return int(strnlen(text, kTextSize - 1)); }

int MemoEdit::LineStart(int i) const {
    if (i < 0 || i >= kMaxLines || line_start[i] == 0) return -1;
    return line_start[i] - 1;
}

int MemoEdit::LineEnd(int i) const {
    const int next = LineStart(i + 1);
    if (next < 0) return Length();
    // A line ended by a line feed stops before it.
    return next > 0 && text[next - 1] == '\n' ? next - 1 : next;
}

int MemoEdit::CharStart(int pos) const {
    const int n = Length();
    pos = std::clamp(pos, 0, n);
    int i = 0;
    while (i < pos) {
        const int step = Utf8StepOf(uint8_t(text[i]));
        if (i + step > pos) break;
        i += step;
    }
    return i;
}

int MemoEdit::LineOf(int pos) const {
    int line = 0;
    for (int i = 1; i < kMaxLines && line_start[i] != 0; ++i)
        if (line_start[i] - 1 <= pos) line = i;
    return line;
}

void MemoEdit::Clear() {
    std::memset(text, 0, sizeof text);
    caret = caret_line = first_line = blink = 0;
    std::memset(line_start, 0, sizeof line_start);
    line_start[0] = 1;
    used_lines = 1;
    typed_.Drop();
}

void MemoEdit::SetText(const char* value) {
    Clear();
    if (!value) return;
    std::string converted;
    for (size_t i = 0; value[i] && converted.size() < size_t(kMaxText) + 1; ++i) {
        if (value[i] == '^' && value[i + 1] == 'N') {
            converted.push_back('\n');
            ++i;
        } else {
            converted.push_back(value[i]);
        }
    }
    const size_t n = WholeCharPrefix(converted.data(), converted.size(), kMaxText);
    std::memcpy(text, converted.data(), n);
    caret = Length();
    Rewrap(0);
    caret = Length();
    caret_line = LineOf(caret);
    first_line = std::max(caret_line - visible_lines + 1, 0);
}

void MemoEdit::Rewrap(int from) {
    from = std::clamp(from, 0, kMaxLines - 1);
    while (from > 0 && line_start[from] == 0) --from;
    if (line_start[0] == 0) line_start[0] = 1;
    const int n = Length();
    // A line's start past the text (the text shortened under it) starts at its end.
    const int base = std::min(line_start[from] - 1, n);
    // Lines break between words, as the chat's do, by the widths the draw
    // gives the glyphs; a word wider than a line breaks between two characters.
    const std::string_view rest(text + base, size_t(n - base));
    WFont* f = Font();
    std::vector<WrapLine> wrapped = WrapWords(rest, WrapWidth(), [f](std::string_view t, size_t at, int* width) {
        const int step = std::min(Utf8StepOf(uint8_t(t[at])), int(t.size() - at));
        const std::string piece(t.substr(at, size_t(step)));
        *width = FieldTextWidth(f, piece.c_str(), 0, step, kFontHeight / 2);
        return size_t(step);
    });
    // The first line starts at `base` whatever the wrap made of the spaces there.
    if (wrapped.empty() || rest.back() == '\n') wrapped.push_back({rest.size(), rest.size(), 0});
    int line = from;
    for (size_t k = 1; k < wrapped.size(); ++k) {
        if (line + 1 >= kMaxLines) {
            // No line left for the rest: it is cut, so no text hides beyond
            // the last line.
            const int cut = base + int(wrapped[k - 1].end);
            std::memset(text + cut, 0, size_t(kTextSize - cut));
            break;
        }
        line_start[++line] = base + int(wrapped[k].start) + 1;
    }
    for (int k = line + 1; k < kMaxLines; ++k) line_start[k] = 0;
    used_lines = line + 1;
    caret = std::clamp(caret, 0, Length());
    caret_line = LineOf(caret);
    KeepCaretShown();
}

int MemoEdit::WrapWidth() const { return std::max(geom.w - kEndCaretRoom, 1); }

void MemoEdit::KeepCaretShown() {
    if (caret_line < first_line) first_line = caret_line;
    if (caret_line > first_line + visible_lines - 1) first_line = caret_line - visible_lines + 1;
    first_line = std::max(first_line, 0);
}

bool MemoEdit::InsertBytes(const char* bytes, int count) {
    const int n = Length();
    const int limit = byte_limit > 0 ? std::min(byte_limit, kMaxTyped) : kMaxTyped;
    if (count <= 0 || n + count > limit || line_start[kMaxLines - 1] != 0) return false;
    if (server_width_limit > 0 && !FitsServerWidth(text, size_t(n), bytes, size_t(count), size_t(server_width_limit))) {
        if (on_full) on_full();
        return false;
    }
    caret = std::clamp(caret, 0, n);
    std::memmove(text + caret + count, text + caret, size_t(n - caret) + 1);
    std::memcpy(text + caret, bytes, size_t(count));
    caret += count;
    geom.dirty = 1;
    return true;
}

void MemoEdit::RemoveBytes(int at, int count) {
    const int n = Length();
    if (at < 0 || at >= n || count <= 0) return;
    count = std::min(count, n - at);
    std::memmove(text + at, text + at + count, size_t(n - at - count) + 1);
    std::memset(text + n - count, 0, size_t(count));
    geom.dirty = 1;
}

void MemoEdit::InsertChar(uint8_t c) {
    if (used_lines >= kMaxLines) return;
    if (c < 0x20 && c != '\n') {
        typed_.Drop();
        return;
    }
    if (const int n = typed_.Feed(c)) InsertBytes(reinterpret_cast<const char*>(typed_.Bytes()), n);
}

void MemoEdit::InsertText(const char* value) {
    if (!value || used_lines >= kMaxLines) return;
    typed_.Drop();
    for (size_t i = 0; value[i] && i < size_t(kTextSize); ++i) {
        if (value[i] == '\r') continue;
        InsertChar(uint8_t(value[i]));
    }
    typed_.Drop();
    Rewrap(0);
}

void MemoEdit::NewLine() {
    const char lf = '\n';
    if (InsertBytes(&lf, 1)) Rewrap(std::max(caret_line - 1, 0));
}

void MemoEdit::CaretLeft() {
    if (caret <= 0) return;
    caret = CharStart(caret - 1);
    caret_line = LineOf(caret);
    KeepCaretShown();
}

void MemoEdit::CaretRight() {
    const int n = Length();
    if (caret >= n) return;
    caret = std::min(caret + Utf8StepOf(uint8_t(text[caret])), n);
    caret_line = LineOf(caret);
    KeepCaretShown();
}

void MemoEdit::CaretHome() {
    const int start = LineStart(caret_line);
    if (start >= 0) caret = start;
    KeepCaretShown();
}

void MemoEdit::CaretEnd() {
    caret = CharStart(LineEnd(caret_line));
    caret_line = LineOf(caret);
    KeepCaretShown();
}

void MemoEdit::LineUp() {
    if (caret_line <= 0) return;
    const int column = caret - LineStart(caret_line);
    --caret_line;
    first_line = std::min(std::max(first_line - 1, 0), caret_line);
    const int start = LineStart(caret_line);
    caret = CharStart(std::min(start + column, LineEnd(caret_line)));
    KeepCaretShown();
}

void MemoEdit::LineDown() {
    if (LineStart(caret_line + 1) < 0) return;
    const int column = caret - LineStart(caret_line);
    ++caret_line;
    if (LineStart(first_line + 1) >= 0) ++first_line;
    const int start = LineStart(caret_line);
    caret = CharStart(std::min(start + column, LineEnd(caret_line)));
    if (caret_line > first_line + visible_lines - 1) ++first_line;
    first_line = std::min(first_line, caret_line);
    KeepCaretShown();
}

void MemoEdit::PageUp() {
    first_line = std::max(first_line - visible_lines, 0);
    const int last = first_line + visible_lines - 1;
    if (caret_line > last && LineStart(last) >= 0) {
        caret_line = last;
        caret = LineStart(last);
    }
}

void MemoEdit::PageDown() {
    if (first_line >= kMaxLines - 2 || LineStart(first_line + 1) < 0) return;
    first_line = std::min(first_line + visible_lines, kMaxLines - 2);
    while (first_line > 0 && line_start[first_line] == 0) --first_line;
    if (caret_line < first_line) {
        caret_line = first_line;
        caret = LineStart(first_line);
    }
}

void MemoEdit::Backspace() {
    if (caret <= 0) return;
    const int from = CharStart(caret - 1);
    RemoveBytes(from, caret - from);
    caret = from;
}

void MemoEdit::Delete() {
    if (read_only) return;
    const int n = Length();
    if (caret < 0 || caret >= n) return;
    RemoveBytes(caret, Utf8StepOf(uint8_t(text[caret])));
}

void MemoEdit::Copy() {
    text[kTextSize - 1] = '\0';
    WClipboard_SetText(text);
}

void MemoEdit::Paste() {
    if (!WClipboard_HasText()) return;
    const std::string clip = WClipboard_GetText();
    char cut[kMaxPaste + 1] = {};
    std::memcpy(cut, clip.data(), WholeCharPrefix(clip.data(), clip.size(), kMaxPaste));
    InsertText(cut);
}

int MemoEdit::OnKeyDown(int key, LPARAM) {
    if (!focused) return 0;
    geom.dirty = 1;
    switch (key) {
        case kKeyBack:
            // A read-only memo is never changed, whoever gave it the keyboard.
            if (read_only) break;
            Backspace();
            Rewrap(0);
            break;
        // A memo with a bar leaves its page keys to the window's scrolling
        // keys, which page what lies beside the pointer (its bar among them).
        case kKeyPageUp:
            if (!paged_by_bar_) PageUp();
            break;
        case kKeyPageDown:
            if (!paged_by_bar_) PageDown();
            break;
        case kKeyEnd: CaretEnd(); break;
        case kKeyHome: CaretHome(); break;
        case kKeyLeft: CaretLeft(); break;
        case kKeyUp: LineUp(); break;
        case kKeyRight: CaretRight(); break;
        case kKeyDown: LineDown(); break;
        case kKeyDelete:
            Delete();
            Rewrap(0);
            break;
        default: break;
    }
    return 0;
}

int MemoEdit::OnChar(int code, LPARAM) {
    if (!focused || read_only) return 0;
    switch (code) {
        case kCharCopy: Copy(); break;
        case kCharEnter: NewLine(); break;
        case kCharPaste: Paste(); break;
        default:
            if (code >= 0x20) {
                InsertChar(uint8_t(code & 0xFF));
                Rewrap(0);
            }
            break;
    }
    geom.dirty = 1;
    return 0;
}

int MemoEdit::OnLButtonDown(int x, int y) {
    const int bx = geom.last_x, by = geom.last_y;
    if (read_only || x < bx || x > bx + geom.w || y < by || y > by + geom.h) return 0;
    focused = 1;
    typed_.Drop();
    const int line = first_line + (y - by) / kFontHeight;
    if (LineStart(line) < 0) {
        caret = Length();
        caret_line = used_lines - 1;
        return 1;
    }
    // The character under the press, by the widths the draw gives the line's
    // characters.
    const int end = LineEnd(line);
    int i = end;
    if (WFont* f = Font()) {
        GlyphWalker walk(*f, text, 0, LineStart(line), end);
        walk.StopAtSplitChar();
        walk.x = bx;
        i = walk.CharacterUnder(x, kFontHeight / 2, end);
    } else {
        const int column = (x - bx) * 2 / kFontHeight;
        int cols = 0;
        for (i = LineStart(line); i < end; i = std::min(i + Utf8StepOf(uint8_t(text[i])), end)) {
            const int w = Columns(uint8_t(text[i]));
            if (cols + w > column) break;
            cols += w;
        }
    }
    caret = CharStart(i);
    caret_line = line;
    geom.dirty = 1;
    return 1;
}

int MemoEdit::Draw(WCanvas* canvas, int dx, int dy) {
    if (!canvas) return 1;
    DrawScope scope(canvas, geom, geom.dirty);
    const uint8_t before = canvas->change;
    canvas->change = 1;
    const int x0 = geom.x + dx, y0 = geom.y + dy;
    // Presses come in points of the presented area, which may lie anywhere on
    // the canvas (the game area sits off its corner): kept in those points.
    geom.last_x = x0 - canvas->OriginX();
    geom.last_y = y0 - canvas->OriginY();
    const TextHolderScope holder(x0, y0, geom.w, geom.h, "text field");
    text[kTextSize - 1] = '\0';
    // The caret underlines its own line: its last row, never the first row
    // of the line below, where a tall letter starts.
    const int caretRow = kFontHeight - 1;
    const bool showCaret = focused && blink < kBlinkShown;
    if (focused) NoteDrawAnimates();
    const uint16_t pixel = RgbToPixel(colour & 0xFFFFFF);
    const uint16_t edge = RgbToPixel(OutlineColour(colour & 0xFFFFFF));
    WFont* f = Font();
    if (f) AdvanceGlyphStamp(*f);
    const int right = x0 + geom.w;
    // The caret keeps to the field: at its right edge it is cut, never drawn past it.
    const auto caretAt = [&](int x, int y) {
        x = std::min(x, right - kEndCaretRoom);
        canvas->FillSpan(x, y + caretRow, std::min(kCaretLen, right - x), pixel);
    };
    for (int line = first_line; line < first_line + visible_lines && LineStart(line) >= 0; ++line) {
        const int y = y0 + (line - first_line) * kFontHeight;
        int x = x0;
        int i = LineStart(line);
        const int end = LineEnd(line);
        if (f) {
            // Whole characters as far as the field reaches (the spaces at a
            // break may run past it): nothing is drawn beyond it.
            GlyphWalker walk(*f, text, pixel, i, end);
            walk.StopAtSplitChar();
            walk.x = x;
            walk.y = y;
            while (walk.Next()) {
                const int w = walk.PressWidth(kFontHeight / 2);
                if (walk.x + w > right) break;
                if (showCaret && walk.Start() == caret) caretAt(walk.x, y);
                walk.Draw(*canvas);
                if (outline && walk.Made()) DrawGlyphEdge(*canvas, *f, walk.Code(), edge, walk.x, walk.y);
                walk.x += w;
                i = walk.Pos();
            }
            x = walk.x;
        }
        // The caret at the end of a line (before its line feed), of the text,
        // or among spaces at a break that run past the field.
        if (showCaret && caret >= i && caret <= end && LineOf(caret) == line) caretAt(x, y);
    }
    blink = (blink + 1) % kBlinkPhases;
    if (before == 0 && canvas->all_change == 0) canvas->change = 0;
    return 1;
}

void MemoEdit::FollowWith(ScrollBar& bar) {
    const int first = first_line;
    bar.page = std::max(visible_lines, 1);
    bar.SetLineCount(used_lines - visible_lines + 1);
    if (bar.GetLine() != first) bar.SetLine(first);
    first_line = first;
}

void MemoEdit::ScrollsWith(ScrollBar& bar) {
    paged_by_bar_ = true;
    bar.SetChangeCallback([this](int line, int) { first_line = std::max(0, line); });
}
