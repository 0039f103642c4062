#include "ui/ColorCode.h"

#include <cstring>

namespace {

bool IsLetter(uint8_t c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// Matches the fixed bytes of a bracket form; '?' stands for the colour digit.
// The whole form must lie inside the text.
bool MatchForm(const uint8_t* p, size_t len, const char* form) {
    size_t n = std::strlen(form);
    if (len < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (form[i] != '?' && p[i] != static_cast<uint8_t>(form[i])) return false;
    return true;
}

// Bracket forms after the ESC: the form's length (7, 9 or 5) or 0.
int BracketForm(const uint8_t* p, size_t len) {
    if (MatchForm(p, len, "\x1b[1;3?m")) return 7;
    if (MatchForm(p, len, "\x1b[2;37;0m")) return 9;
    if (MatchForm(p, len, "\x1b[3?m")) return 5;
    return 0;
}

}  // namespace

bool BrightColor(uint8_t n, uint32_t& colour) {
    static constexpr uint32_t kBright[7] = {0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};
    if (n < '1' || n > '7') return false;
    colour = kBright[n - '1'];
    return true;
}

bool DarkColor(uint8_t n, uint32_t& colour) {
    static constexpr uint32_t kDark[8] = {0x000000, 0x7F0000, 0x007F00, 0x7F7F00,
                                          0x00007F, 0x7F007F, 0x007F7F, 0xBFBFBF};
    if (n < '0' || n > '7') return false;
    colour = kDark[n - '0'];
    return true;
}

bool ColorOfLetter(uint8_t letter, uint32_t defaultColour, ColorTable table, uint32_t& colour) {
    uint32_t c;
    switch (letter) {
        case 'R': c = 0xFF0000; break;
        case 'G': c = 0x00FF00; break;
        case 'Y': c = 0xFFFF00; break;
        case 'B': c = 0x0000FF; break;
        case 'M': c = 0xFF00FF; break;
        case 'C': c = 0x00FFFF; break;
        case 'W': c = 0xFFFFFF; break;
        case 'r': c = 0x7F0000; break;
        case 'g': c = 0x007F00; break;
        case 'y': c = 0x7F7F00; break;
        case 'b': c = 0x00007F; break;
        case 'm': c = 0x7F007F; break;
        case 'c': c = 0x007F7F; break;
        case 'w': c = 0xBFBFBF; break;
        case 'k': c = 0x000000; break;
        case 'K': c = 0x7F7F7F; break;
        case 'p': c = 0xF076FC; break;
        case 'N': c = defaultColour; break;
        default:
            if (table != ColorTable::Outline) return false;
            switch (letter) {
                case 'a': c = 0x27F52C; break;
                case 'd': c = 0xF2B13C; break;
                case 'e': c = 0xA956CE; break;
                case 'f': c = 0x14BFF4; break;
                default: return false;
            }
    }
    colour = c;
    return true;
}

int ConsumeColorEscape(const char* text, size_t len, uint32_t defaultColour, ColorTable table, uint32_t& colour) {
    if (!text || len == 0 || static_cast<uint8_t>(text[0]) != kEscByte) return 0;
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    if (len < 2) return 1;
    if (p[1] == '[') {
        int form = BracketForm(p, len);
        if (form == 7)
            BrightColor(p[5], colour);
        else if (form == 9)
            colour = defaultColour;
        else if (form == 5)
            DarkColor(p[3], colour);
        else
            return 1;  // unfinished escape: the ESC alone
        return form;
    }
    if (IsLetter(p[1]) || p[1] == ']') {
        ColorOfLetter(p[1], defaultColour, table, colour);
        return 2;
    }
    return 1;
}

int ColorEscapeLength(const char* text, size_t len) {
    uint32_t unused = 0;
    int n = ConsumeColorEscape(text, len, 0, ColorTable::Standard, unused);
    return n > 1 ? n : 0;
}

int ParseColorCode(const char* text, uint32_t defaultColour, uint32_t* colour) {
    uint32_t out = defaultColour;
    int result = 0;
    if (text && static_cast<uint8_t>(text[0]) == kEscByte) {
        const auto* p = reinterpret_cast<const uint8_t*>(text);
        const size_t len = strnlen(text, 9);
        if (len >= 2 && p[1] == '[') {
            int form = BracketForm(p, len);
            if (form == 7)
                BrightColor(p[5], out);
            else if (form == 5)
                DarkColor(p[3], out);
            // the 9-byte form and an unfinished one leave the default
            result = form ? form - 1 : 1;
        } else if (len >= 2 && (IsLetter(p[1]) || p[1] == ']')) {
            ColorOfLetter(p[1], defaultColour, ColorTable::Standard, out);
            result = 1;
        }
    }
    if (colour) *colour = out;
    return result;
}
