#include "ui/LinkToken.h"

#include <climits>
#include <cstring>

#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WFont.h"
#include "engine/WPixel.h"
#include "ui/GlyphWalker.h"

bool IsLinkOpen(char c) { return c == '+' || c == '*' || c == '#'; }
bool IsLinkClose(char c) { return c == '-' || c == '/' || c == '$'; }

bool IsLinkStart(const char* text) { return text && text[0] == kLinkTab && IsLinkOpen(text[1]); }
bool IsPlayerLink(const char* text) { return text && text[0] == kLinkTab && text[1] == '+'; }
bool IsItemLink(const char* text) { return text && text[0] == kLinkTab && text[1] == '*'; }
bool IsQuestLink(const char* text) { return text && text[0] == kLinkTab && text[1] == '#'; }

namespace {

bool IsClosePair(const char* text, int i) {
    return text[i] == kLinkTab && text[i + 1] != 0 && IsLinkClose(text[i + 1]);
}

// Reads a decimal number as "%d" would (leading blanks, a sign, digits); false
// when there are no digits. Values beyond 32 bits are clamped.
bool ReadDecimal(const char* p, int32_t& value) {
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool neg = false;
    if (*p == '+' || *p == '-') neg = *p++ == '-';
    if (*p < '0' || *p > '9') return false;
    int64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > int64_t(INT_MAX) + 1) v = int64_t(INT_MAX) + 1;
    }
    if (neg) v = -v;
    if (v > INT_MAX) v = INT_MAX;
    value = int32_t(v);
    return true;
}

void MarkIncomplete(LinkToken& t) {
    t.complete = 0;
    t.kind = 0;
    t.length = t.name_start = t.name_chars = -1;
    std::memset(t.name, 0, sizeof t.name);
    t.number1 = t.number2 = t.number3 = -1;
}

}  // namespace

bool ParseLinkToken(const char* text, LinkToken* out) {
    if (!text || !out || !IsLinkStart(text)) return false;
    LinkToken& t = *out;
    t.kind = text[1] == '+' ? 1 : 2;
    int a = -1, b = -1, p1 = -1, p2 = -1, p3 = -1;
    for (int i = 2; text[i] != 0; ++i) {
        if (IsClosePair(text, i)) {
            if (a < 0 || b < 0 || p1 < 0) break;
            t.complete = 1;
            t.name_start = a + 1;
            t.name_chars = CountUtf8Chars(text, a + 1, b);
            t.length = i + 2;
            std::memset(t.name, 0, sizeof t.name);
            int n = b - a - 1;
            if (n > LinkToken::kNameSize - 1) {
                n = LinkToken::kNameSize - 1;
                while (n > 0 && (uint8_t(text[a + 1 + n]) & 0xC0) == 0x80) --n;  // whole characters
            }
            std::memcpy(t.name, text + a + 1, size_t(n));
            ReadDecimal(text + p1, t.number1);
            if (p2 >= 0) ReadDecimal(text + p2, t.number2);
            if (p3 >= 0) ReadDecimal(text + p3, t.number3);
            return true;
        }
        const char c = text[i];
        if (c == ',') {
            if (a < 0)
                a = i;
            else if (b >= 0 && p2 < 0)
                p2 = i + 1;
            else if (b >= 0 && p3 < 0)
                p3 = i + 1;
        } else if (c == '=' && a >= 0 && b < 0) {
            b = i;
            if (text[i + 1] != 0) p1 = i + 1;
        }
    }
    MarkIncomplete(t);
    return true;
}

bool FindLinkAround(const char* text, int pos, int* start, int* end, LinkToken* out) {
    if (!text || pos < 0) return false;
    const int len = int(std::strlen(text));
    if (pos >= len) return false;
    for (int k = pos; k >= 0; --k) {
        if (text[k] != kLinkTab || k + 1 >= len) continue;
        if (IsLinkClose(text[k + 1])) {
            if (pos != k && pos != k + 1) return false;  // the position lies after a token
            int s = k - 1;
            while (s >= 0 && !(text[s] == kLinkTab && IsLinkOpen(text[s + 1]))) --s;
            if (s < 0) return false;
            if (start) *start = s;
            if (end) *end = k + 2;
            if (out) ParseLinkToken(text + s, out);
            return true;
        }
        if (IsLinkOpen(text[k + 1])) {
            int j = k + 2;
            while (j + 1 < len && !IsClosePair(text, j)) ++j;
            if (j + 1 >= len) return false;
            if (start) *start = k;
            if (end) *end = j + 2;
            if (out) ParseLinkToken(text + k, out);
            return true;
        }
    }
    return false;
}

void DrawLinkToken(const char* text, WFont* font, WCanvas* canvas, int* x, int y, int* length, bool shadow) {
    if (length) *length = -1;
    if (!IsLinkStart(text)) return;
    const int len = int(std::strlen(text));
    int close = 2;
    while (close < len && !IsClosePair(text, close)) ++close;
    if (length) *length = close < len ? close + 2 : len;
    if (!font || !canvas || !x) return;

    const uint8_t savedChange = canvas->change;
    if (canvas->change != 1 && !canvas->all_change) canvas->change = 0;

    int32_t colour = 0;
    if (!ReadDecimal(text + 2, colour)) colour = 0;
    const uint16_t pixel = RgbToPixel(uint32_t(colour));
    const uint16_t linePixel = IsQuestLink(text) ? 0xF800 : 0xFFFF;

    int nameStart = 2;
    while (nameStart < close && text[nameStart] != ',') ++nameStart;
    if (nameStart < close) ++nameStart;
    int nameEnd = close;
    if (IsPlayerLink(text)) {
        for (int i = close - 1; i >= nameStart; --i)
            if (text[i] == '=') {
                nameEnd = i;
                break;
            }
    } else {
        for (int i = nameStart; i < close; ++i)
            if (text[i] == '=') {
                nameEnd = i;
                break;
            }
    }

    WChar line, dark;
    line.Create(*font, '_', linePixel);
    const int w = line.GetWidth();
    GlyphWalker walk(*font, text, pixel, nameStart, nameEnd);
    walk.StopAtSplitChar();
    walk.x = *x;
    walk.y = y;
    while (walk.Next() && walk.Made()) {
        const uint32_t code = walk.Code();
        // Drawn front to back, each shadow right after what it shades: the
        // letter and its shadow, then the underline and its shadow.
        walk.Draw(*canvas);
        if (shadow) {
            dark.Create(*font, code, 0);
            canvas->SetPos(*x + 1, y + 1);
            canvas->Draw(dark, 1);
        }
        canvas->SetPos(*x, y + 2);
        canvas->Draw(line, 1);
        canvas->SetPos(*x + w, y + 2);
        canvas->Draw(line, 1);
        if (shadow) {
            dark.Create(*font, '_', 0);
            canvas->SetPos(*x + 1, y + 3);
            canvas->Draw(dark, 1);
            canvas->SetPos(*x + 1 + w, y + 3);
            canvas->Draw(dark, 1);
        }
        walk.Advance();
        *x = walk.x;
    }
    canvas->change = savedChange;
}

bool ReadLinkNumbers(const char* text, int* first, int* second, int* third) {
    LinkToken token;
    if (!ParseLinkToken(text, &token) || !token.complete) return false;
    if (first) *first = token.number1;
    if (second) *second = token.number2;
    if (third) *third = token.number3;
    return true;
}
