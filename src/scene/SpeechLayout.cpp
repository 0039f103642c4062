#include "scene/SpeechLayout.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace {

bool IsDigit(uint8_t c) { return c >= '0' && c <= '9'; }
bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// True when the bytes from s[at] match `form`, '?' matching any byte.
bool Matches(const uint8_t* s, size_t at, const char* form) {
    for (size_t i = 0; form[i]; ++i)
        if (form[i] != '?' && s[at + i] != uint8_t(form[i])) return false;
    return true;
}

}  // namespace

void SpeechLayout::Neutralise(char* speech, size_t n) {
    for (size_t j = 0; j + 2 < n;) {
        const uint8_t a = uint8_t(speech[j + 1]), b = uint8_t(speech[j + 2]);
        const bool reserved = (a == '8' && (b == '8' || b == '9')) || (a == '9' && IsDigit(b));
        if (speech[j] == '#' && reserved) {
            speech[j] = '0';
            j += 3;
        } else {
            ++j;
        }
    }
}

size_t SpeechLayout::EscapeLength(const uint8_t* s, size_t r, size_t n) {
    if (r + 6 < n && Matches(s, r + 1, "[1;3?m")) return 7;
    if (r + 8 < n && Matches(s, r + 1, "[2;37;0m")) return 9;
    if (r + 4 < n && Matches(s, r + 1, "[3?m")) return 5;
    if (r + 1 < n && (IsLetter(s[r + 1]) || s[r + 1] == '[' || s[r + 1] == ']')) return 2;
    return 1;
}

bool SpeechLayout::NewLine(int& w, int rows) {
    width = std::max(width, int32_t(w));
    lines += rows;
    ++line_;
    w = 0;
    return lines >= kMaxRows;
}

void SpeechLayout::Layout(char* speech, size_t capacity) {
    std::fill(std::begin(line_tall), std::end(line_tall), uint8_t(0));
    lines = 1;
    width = 0;
    line_ = 0;
    if (!speech || capacity == 0) return;
    const size_t n = strnlen(speech, capacity);
    Neutralise(speech, n);
    const auto* s = reinterpret_cast<const uint8_t*>(speech);

    int w = 0;
    size_t r = 0;
    while (r < n && line_ < kTallEntries) {
        const uint8_t c = s[r];
        if (c == '\n') {
            if (NewLine(w, 1)) break;
            ++r;
        } else if (c == 27) {
            r += EscapeLength(s, r, n);
        } else if (c == '#' && r + 1 < n && IsDigit(s[r + 1])) {
            const size_t digits = r + 2 < n && IsDigit(s[r + 2]) ? 2 : 1;
            if ((w + kEmoteColumns) * kColumnWidth > kMaxColumns * kColumnWidth) {
                const bool full = NewLine(w, 2);
                if (line_ < kTallEntries) line_tall[line_] = 1;
                w = kEmoteColumns;
                if (full) break;
            } else {
                if (!line_tall[line_]) {
                    line_tall[line_] = 1;
                    lines += 1;
                }
                w += kEmoteColumns;
                if (lines >= kMaxRows) break;
            }
            r += 1 + digits;
        } else if (c == '^' && r + 5 < n && Matches(s, r + 1, "vip*") && IsLetter(s[r + 5])) {
            r += 5;  // the letter after the prefix is laid out as text
        } else {
            const int u = c > 0x80 ? 2 : 1;
            if ((w + u) * kColumnWidth > kMaxColumns * kColumnWidth) {
                const bool full = NewLine(w, 1);
                w = u;
                if (full) break;
            } else {
                w += u;
            }
            r += size_t(u);
        }
    }
    width = std::max(width, int32_t(w));
}
