#include "ui/ChatInput.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WClipboard.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/DrawScope.h"
#include "ui/DrawingWindow.h"
#include "ui/EditBox.h"
#include "ui/FieldFit.h"
#include "ui/FontCache.h"
#include "ui/GlyphWalker.h"
#include "ui/LinkToken.h"
#include "ui/TextDraw.h"

namespace {

// A complete player or item link token at text[i].
bool NameLinkAt(const char* text, int i, LinkToken* token) {
    if (!IsPlayerLink(text + i) && !IsItemLink(text + i)) return false;
    return ParseLinkToken(text + i, token) && token->complete && token->length > 0;
}

}  // namespace

void ReduceLinksToNames(const char* text, char* out, int size) {
    if (!out || size <= 0) return;
    std::memset(out, 0, size_t(size));
    if (!text) return;
    std::string result;
    const int len = int(std::strlen(text));
    int i = 0;
    while (i < len) {
        LinkToken token;
        if (NameLinkAt(text, i, &token)) {
            const int bodyEnd = i + token.length - 2;  // the closing TAB
            int comma = -1, bracket = -1;
            for (int k = i + 2; k < bodyEnd; ++k) {
                if (text[k] == '[' && bracket < 0) bracket = k;
                if (text[k] == ',') {
                    comma = k;
                    break;
                }
            }
            int from = bracket >= 0 ? bracket : (comma >= 0 ? comma + 1 : i + 2);
            int to = from;
            while (to < bodyEnd && text[to] != '=') {
                if (text[to] == ']') {
                    ++to;
                    break;
                }
                ++to;
            }
            result.append(text + from, size_t(to - from));
            i += token.length;
            continue;
        }
        result.push_back(text[i]);
        ++i;
    }
    const size_t n = WholeCharPrefix(result.data(), result.size(), size_t(size - 1));
    std::memcpy(out, result.data(), n);
}

ChatInput::ChatInput(MenuWindow* owner, int x, int y, int width, int height) {
    geom.Init(owner, x, y, width, height);
    geom.last_x = x;
    geom.last_y = y;
    Reset();
    sel_bitmap.Create(8, 16);
    sel_bitmap.Clear(0);
}

ChatInput::~ChatInput() { sel_bitmap.Destroy(); }

WFont* ChatInput::Font() const {
    if (!font) {
        FontDesc desc;
        desc.height = kFontHeight;
        desc.width = 6;
        font = g_fontCache.Get(desc);
    }
    return font;
}

int ChatInput::Length() const { return int(strnlen(text, kTextSize - 1)); }

void ChatInput::Reset() {
    std::memset(text, 0, sizeof text);
    std::memset(history, 0, sizeof history);
    caret = scroll = newest = browse = blink = 0;
    typed_.Drop();
}

void ChatInput::SetText(const char* value) {
    if (!value) value = "";
    const size_t n = std::min(ServerWidthPrefix(value, kMaxSetText),
                              WholeCharPrefix(value, strnlen(value, kTextSize), kTextSize - 1));
    char copy[kTextSize] = {};
    std::memcpy(copy, value, n);
    std::memcpy(text, copy, sizeof text);
    caret = int(n);
    scroll = 0;
    typed_.Drop();
    KeepCaretInView();
    geom.dirty = 1;
}

void ChatInput::Clear() {
    std::memset(text, 0, sizeof text);
    caret = scroll = 0;
    browse = newest;
    search = (newest + 1) % kHistorySize;
    typed_.Drop();
}

void ChatInput::SetMaxLength(int n) { max_len = std::clamp(n, 0, kMaxLimit); }

int ChatInput::CharStart(int pos) const {
    const int n = Length();
    pos = std::clamp(pos, 0, n);
    int i = 0;
    while (i < n) {
        const int step = Utf8StepOf(uint8_t(text[i]));
        if (i + step > pos) break;
        i += step;
    }
    return pos >= n ? pos : i;
}

void ChatInput::MoveCaretOutOfLink() {
    int start = 0, end = 0;
    if (caret > 0 && FindLinkAround(text, caret, &start, &end, nullptr) && start < caret) caret = start;
}

bool ChatInput::InsertBytes(const char* bytes, int count) {
    const int n = Length();
    if (count <= 0) return false;
    if (n + count > kTextSize - 1) return false;
    const size_t limit = max_len > 0 ? size_t(std::min(max_len, kMaxTyped)) : size_t(kMaxTyped);
    if (!FitsServerWidth(text, size_t(n), bytes, size_t(count), limit)) {
        if (on_full) on_full();
        return false;
    }
    caret = std::clamp(caret, 0, n);
    MoveCaretOutOfLink();
    std::memmove(text + caret + count, text + caret, size_t(n - caret) + 1);
    std::memcpy(text + caret, bytes, size_t(count));
    caret = std::min(caret + count, Length());
    KeepCaretInView();
    geom.dirty = 1;
    return true;
}

void ChatInput::InsertChar(uint8_t c) {
    // Control bytes never go in alone: a stray TAB could start a false link.
    if (c < 0x20) {
        typed_.Drop();
        return;
    }
    if (const int n = typed_.Feed(c)) InsertBytes(reinterpret_cast<const char*>(typed_.Bytes()), n);
}

void ChatInput::InsertText(const char* value) {
    if (!value) return;
    const int len = int(strnlen(value, kTextSize));
    if (IsLinkStart(value)) {
        LinkToken token;
        if (!ParseLinkToken(value, &token) || !token.complete) return;
        const int total = int(ServerTextWidth(text) + ServerTextWidth(value, size_t(len)));
        if ((max_len > 0 && total >= max_len) || total > kMaxSetText) return;
    }
    typed_.Drop();
    int i = 0;
    while (i < len) {
        LinkToken token;
        if (IsLinkStart(value + i) && ParseLinkToken(value + i, &token) && token.complete && token.length > 0 &&
            i + token.length <= len) {
            InsertBytes(value + i, token.length);  // whole or not at all
            i += token.length;
            continue;
        }
        InsertChar(uint8_t(value[i]));
        ++i;
    }
    typed_.Drop();  // a character cut off at the end goes nowhere
}

int ChatInput::PieceEnd(int pos) const {
    const int n = Length();
    if (pos >= n) return n;
    LinkToken token;
    if (NameLinkAt(text, pos, &token)) return std::min(pos + token.length, n);
    return std::min(pos + Utf8StepOf(uint8_t(text[pos])), n);
}

int ChatInput::PieceStart(int pos) const {
    if (pos <= 0) return 0;
    int start = 0, end = 0;
    LinkToken token;
    if (FindLinkAround(text, pos - 1, &start, &end, nullptr) && NameLinkAt(text, start, &token) &&
        start + token.length >= pos)
        return start;
    return CharStart(pos - 1);
}

int ChatInput::PieceWidth(int pos) const {
    const int half = kFontHeight / 2;
    LinkToken token;
    if (!NameLinkAt(text, pos, &token)) return FieldTextWidth(Font(), text, pos, PieceEnd(pos), half);
    // A link shows its name only.
    const int from = pos + token.name_start;
    int to = from;
    for (int k = 0; k < token.name_chars && text[to]; ++k) to += Utf8StepOf(uint8_t(text[to]));
    return FieldTextWidth(Font(), text, from, std::min(to, pos + token.length), half);
}

int ChatInput::ShownWidth(int from, int to) const {
    int width = 0;
    for (int i = from; i < to;) {
        width += PieceWidth(i);
        const int next = PieceEnd(i);
        if (next <= i) break;
        i = next;
    }
    return width;
}

FieldPieces ChatInput::Pieces() const {
    return {[this](int pos) { return PieceEnd(pos); }, [this](int pos) { return PieceStart(pos); },
            [this](int from, int to) { return ShownWidth(from, to); }};
}

int ChatInput::ScrollFor(int n) const {
    if (n < 0 || n > Length()) return -1;
    return FirstShownForCaret(n, n, n, geom.w, kEndCaretRoom, Pieces());
}

void ChatInput::KeepCaretInView() {
    const int n = Length();
    caret = std::clamp(caret, 0, n);
    scroll = FirstShownForCaret(GetScrollStart(), caret, n, geom.w, kEndCaretRoom, Pieces());
}

int ChatInput::GetScrollStart() const {
    int s = std::clamp(scroll, 0, Length());
    s = CharStart(s);
    int start = 0, end = 0;
    if (FindLinkAround(text, s, &start, &end, nullptr)) s = start;
    return s;
}

void ChatInput::CaretHome() {
    select_all = 0;
    caret = scroll = 0;
}

void ChatInput::CaretEnd() {
    select_all = 0;
    caret = Length();
    KeepCaretInView();
}

void ChatInput::CaretLeft() {
    select_all = 0;
    if (caret <= 0) return;
    caret = CharStart(caret - 1);
    int start = 0, end = 0;
    if (FindLinkAround(text, caret, &start, &end, nullptr)) caret = start;
    KeepCaretInView();
}

void ChatInput::CaretRight() {
    select_all = 0;
    const int n = Length();
    int start = 0, end = 0;
    if (caret < n && FindLinkAround(text, caret, &start, &end, nullptr) && start == caret) {
        caret = end;
    } else if (caret < n) {
        caret = std::min(caret + Utf8StepOf(uint8_t(text[caret])), n);
    }
    KeepCaretInView();
}

void ChatInput::RemoveBytes(int at, int count) {
    const int n = Length();
    if (at < 0 || at >= n || count <= 0) return;
    count = std::min(count, n - at);
    std::memmove(text + at, text + at + count, size_t(n - at - count) + 1);
    std::memset(text + n - count, 0, size_t(count));
    geom.dirty = 1;
}

void ChatInput::Backspace() {
    select_all = 0;
    caret = std::clamp(caret, 0, Length());
    if (caret > 0) {
        int start = 0, end = 0;
        if (FindLinkAround(text, caret - 1, &start, &end, nullptr) && end == caret) {
            RemoveBytes(start, end - start);
            caret = start;
        } else {
            const int from = CharStart(caret - 1);
            RemoveBytes(from, caret - from);
            caret = from;
        }
        KeepCaretInView();
    }
    if (caret == 0) {
        scroll = 0;
        browse = newest;
        search = (newest + 1) % kHistorySize;
    }
}

void ChatInput::Delete() {
    select_all = 0;
    const int n = Length();
    if (caret < 0 || caret >= n) return;
    int start = 0, end = 0;
    if (FindLinkAround(text, caret, &start, &end, nullptr) && start == caret) {
        RemoveBytes(start, end - start);
    } else {
        RemoveBytes(caret, Utf8StepOf(uint8_t(text[caret])));
    }
    KeepCaretInView();
}

void ChatInput::HistoryBack() {
    select_all = 0;
    const int afterNewest = (newest + 1) % kHistorySize;
    if (history[browse][0] == 0 || browse == afterNewest) return;
    const int prefix = std::min(caret, Length());
    if (prefix == 0) {
        std::memcpy(text, history[browse], sizeof text);
        browse = (browse + kHistorySize - 1) % kHistorySize;
        caret = scroll = 0;
        return;
    }
    int b = search != -1 ? search : browse;
    for (int k = 0; k < kHistorySize; ++k) {
        b = (b + kHistorySize - 1) % kHistorySize;
        if (history[b][0] == 0 || b == afterNewest) return;
        if (std::strncmp(history[b], text, size_t(prefix)) == 0) {
            std::memcpy(text, history[b], sizeof text);
            browse = search = b;
            caret = std::min(prefix, Length());
            KeepCaretInView();
            return;
        }
    }
}

void ChatInput::HistoryForward() {
    select_all = 0;
    if (browse == newest) return;
    const int prefix = std::min(caret, Length());
    if (prefix == 0) {
        browse = (browse + 1) % kHistorySize;
        std::memcpy(text, history[browse], sizeof text);
        caret = scroll = 0;
        return;
    }
    int b = search != -1 ? search : browse;
    for (int k = 0; k < kHistorySize && b != newest; ++k) {
        b = (b + 1) % kHistorySize;
        if (history[b][0] == 0) continue;
        if (std::strncmp(history[b], text, size_t(prefix)) == 0) {
            std::memcpy(text, history[b], sizeof text);
            browse = search = b;
            caret = std::min(prefix, Length());
            KeepCaretInView();
            return;
        }
    }
}

void ChatInput::Submit() {
    text[kTextSize - 1] = '\0';
    // The shared buffer gets what fits it; the callback gets the whole line.
    char line[kTextSize];
    std::memcpy(line, text, sizeof line);
    std::memset(g_editBoxText, 0, sizeof g_editBoxText);
    std::memcpy(g_editBoxText, line, WholeCharPrefix(line, strnlen(line, sizeof line), sizeof g_editBoxText - 1));
    const int n = Length();
    if (n > 0) {
        newest = (newest + 1) % kHistorySize;
        std::memcpy(history[newest], text, sizeof text);
        browse = newest;
        search = (newest + 1) % kHistorySize;
    }
    std::memset(text, 0, sizeof text);
    caret = scroll = 0;
    if (!on_submit) return;
    // The callback may change this line (a "/tell" reply): copy it first.
    SubmitCallback call = on_submit;
    call(line);
}

void ChatInput::Copy() {
    char out[kTextSize] = {};
    text[kTextSize - 1] = '\0';
    ReduceLinksToNames(text, out, sizeof out);
    WClipboard_SetText(out);
}

void ChatInput::Paste() {
    if (!WClipboard_HasText()) return;
    const std::string clip = WClipboard_GetText();
    char cut[2 * kMaxPaste + 1] = {};
    CutToServerWidth(clip.c_str(), kMaxPaste, cut, sizeof cut);
    char names[sizeof cut] = {};
    ReduceLinksToNames(cut, names, sizeof names);
    InsertText(names);
}

int ChatInput::OnKeyDown(int key, LPARAM) {
    if (!focused) return 0;
    geom.dirty = 1;
    switch (key) {
        case kKeyEscape: Clear(); break;
        case kKeyHome: CaretHome(); break;
        case kKeyEnd: CaretEnd(); break;
        case kKeyLeft: CaretLeft(); break;
        case kKeyRight: CaretRight(); break;
        case kKeyBack: Backspace(); break;
        case kKeyDelete: Delete(); break;
        case kKeyUp: HistoryBack(); break;
        case kKeyDown: HistoryForward(); break;
        default: break;
    }
    return 0;
}

int ChatInput::OnChar(int code, LPARAM) {
    if (!focused) return 0;
    if (select_all && code != kCharSelectAll) {
        std::memset(text, 0, sizeof text);
        caret = scroll = blink = 0;
        select_all = 0;
    }
    switch (code) {
        case kCharSelectAll: select_all = 1; break;
        case kCharCopy: Copy(); break;
        case kCharEnter: Submit(); break;
        case kCharPaste: Paste(); break;
        default:
            if (code >= 0x20) InsertChar(uint8_t(code & 0xFF));
            break;
    }
    geom.dirty = 1;
    return 0;
}

int ChatInput::OnLButtonDown(WPARAM, LPARAM lParam) {
    select_all = 0;
    const int px = LParamX(lParam), py = LParamY(lParam);
    const int bx = geom.last_x, by = geom.last_y;
    if (px < bx || px > bx + geom.w || py < by || py > by + geom.h) return 0;
    focused = 1;
    typed_.Drop();
    caret = CharacterAt(px);
    KeepCaretInView();
    geom.dirty = 1;
    return 1;
}

int ChatInput::CharacterAt(int px) const {
    // The shown text laid out as the draw lays it: a link token by the glyphs
    // of its name, as one unit; any other character by its glyph.
    const int n = Length();
    const int right = geom.last_x + geom.w;
    int pen = geom.last_x;
    int i = GetScrollStart();
    while (i < n) {
        const int width = PieceWidth(i);
        if (pen + width > right) break;
        if (px < pen + width) return i;
        pen += width;
        i = PieceEnd(i);
    }
    return i;
}

int ChatInput::Draw(WCanvas* canvas, int dx, int dy) {
    if (canvas) DrawAt(*canvas, geom.x + dx, geom.y + dy);
    return 1;
}

int ChatInput::DrawAbsolute(WCanvas* canvas) {
    if (canvas) DrawAt(*canvas, geom.x, geom.y);
    return 1;
}

void ChatInput::DrawAt(WCanvas& canvas, int x, int y) {
    DrawScope scope(&canvas, geom, geom.dirty);
    const uint8_t before = canvas.change;
    canvas.change = 1;
    // Presses come in points of the presented area, which may lie anywhere on
    // the canvas (the game area sits off its corner): kept in those points.
    geom.last_x = x - canvas.OriginX();
    geom.last_y = y - canvas.OriginY();
    const TextHolderScope holder(x, y, geom.w, geom.h, "chat line");
    text[kTextSize - 1] = '\0';
    const int half = kFontHeight / 2;
    const int n = Length();
    const int start = GetScrollStart();
    const bool showCaret = focused && blink < kBlinkShown;
    const uint16_t pixel = RgbToPixel(colour & 0xFFFFFF);
    const uint16_t black = RgbToPixel(0);
    const uint16_t white = RgbToPixel(0xFFFFFF);
    WFont* f = Font();

    if (select_all) {
        sel_bitmap.SetUserData(kSelectAlpha);
        for (int i = 0; i < n - start && i * half < geom.w; ++i) {
            canvas.SetPos(x + i * half, y);
            canvas.Draw(sel_bitmap, 3);
        }
    }
    if (!f) {
        canvas.change = before;
        return;
    }
    AdvanceGlyphStamp(*f);
    WChar glyph;
    WChar underscore;
    const int underscoreW = underscore.Create(*f, '_', white) ? underscore.GetWidth() : 0;
    auto drawAt = [&](const WObject& obj, int px, int py) {
        canvas.SetPos(px, py);
        canvas.Draw(obj, 1);
    };
    // Whole pieces as far as the field reaches: nothing is drawn past it.
    const int right = x + geom.w;
    int pen = x;
    int pos = start;
    while (pos < n && pen + PieceWidth(pos) <= right) {
        LinkToken token;
        if (NameLinkAt(text, pos, &token)) {
            const bool item = IsItemLink(text + pos);
            const uint32_t linkColour = uint32_t(std::strtol(text + pos + 2, nullptr, 10)) & 0xFFFFFF;
            const bool caretHere = showCaret && caret == pos;
            int i = pos + token.name_start;
            for (int k = 0; k < token.name_chars; ++k) {
                int next = i;
                const uint32_t code = DecodeUtf8Char(text, &next);
                if (code == 0) break;
                if (glyph.Create(*f, code, RgbToPixel(linkColour))) {
                    drawAt(glyph, pen, y);
                    if (glyph.Create(*f, code, black)) drawAt(glyph, pen + 1, y + 1);
                }
                const int marks = item ? 2 : 1;
                for (int m = 0; m < marks; ++m) {
                    drawAt(underscore, pen + m * underscoreW, y + 1);
                    if (caretHere) drawAt(underscore, pen + m * underscoreW, y + 2);
                }
                pen += FieldTextWidth(f, text, i, next, half);
                i = next;
            }
            pos += token.length;
            continue;
        }
        int next = pos;
        const uint32_t code = DecodeUtf8Char(text, &next);
        if (code == 0) break;
        const int w = FieldTextWidth(f, text, pos, next, half);
        if (glyph.Create(*f, code, pixel)) {
            drawAt(glyph, pen, y);
            if (glyph.Create(*f, code, black)) drawAt(glyph, pen + 1, y + 1);
        }
        if (showCaret && pos == caret && next - pos <= 3)
            canvas.FillSpan(pen, y + 2 * half, std::min(w, 2 * half), pixel);
        pen += w;
        pos = next;
    }
    const int endCaret = std::min(kEndCaretLen, right - pen);
    if (showCaret && caret >= n && pos >= n && endCaret > 0) canvas.FillSpan(pen, y + 2 * half, endCaret, pixel);
    blink = (blink + 1) % kBlinkPhases;
    if (before == 0 && canvas.all_change == 0) canvas.change = 0;
}
