#include "core/Utf8.h"

#include <cstring>

namespace {

// True when the n bytes at p are all present (none is the terminator).
inline bool HasBytes(const uint8_t* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] == 0) return false;
    return true;
}

}  // namespace

uint32_t DecodeUtf8Char(const char* text, int* pos) {
    if (!text || !pos) return 0;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text) + *pos;
    uint8_t lead = p[0];
    if (lead == 0) return 0;
    if (lead < 0x80) {
        *pos += 1;
        return lead;
    }
    int n = Utf8StepOf(lead);
    if (!HasBytes(p, n)) return 0;
    uint32_t cp;
    switch (n) {
        case 2: cp = (uint32_t(lead & 0x3F) << 6) | (p[1] & 0x3F); break;
        case 3: cp = (uint32_t(lead & 0x1F) << 12) | (uint32_t(p[1] & 0x3F) << 6) | (p[2] & 0x3F); break;
        case 4: cp = (uint32_t(p[1] & 0x3F) << 12) | (uint32_t(p[2] & 0x3F) << 6) | (p[3] & 0x3F); break;
        default: cp = (uint32_t(p[2] & 0x3F) << 12) | (uint32_t(p[3] & 0x3F) << 6) | (p[4] & 0x3F); break;
    }
    *pos += n;
    return cp;
}

uint16_t* Utf8ToWide(uint16_t* dest, int count, const char* text) {
    if (!text) return nullptr;
    if (!dest || count <= 0) return dest;
    std::memset(dest, 0, size_t(count) * sizeof(uint16_t));
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    int written = 0;
    while (*p && written < count) {
        uint8_t lead = *p;
        int n = Utf8StepOf(lead);
        if (!HasBytes(p, n)) break;
        uint16_t u;
        switch (n) {
            case 1: u = lead; break;
            case 2: u = uint16_t(((lead & 0x3F) << 6) | (p[1] & 0x3F)); break;
            case 3: u = uint16_t(((lead & 0x0F) << 12) | ((p[1] & 0x3F) << 6) | (p[2] & 0x3F)); break;
            case 4: u = uint16_t(((p[1] & 0x0F) << 12) | ((p[2] & 0x3F) << 6) | (p[3] & 0x3F)); break;
            default: u = uint16_t(((p[2] & 0x0F) << 12) | ((p[3] & 0x3F) << 6) | (p[4] & 0x3F)); break;
        }
        dest[written++] = u;
        p += n;
    }
    return dest;
}

char* WideToUtf8(char* dest, int size, const uint16_t* wide) {
    if (!wide || wide[0] == 0) return nullptr;
    if (!dest) return nullptr;
    int out = 0;
    for (const uint16_t* w = wide; *w; ++w) {
        uint16_t u = *w;
        if (u <= 0x7F) {
            if (out + 1 > size) break;
            dest[out++] = char(u);
        } else if (u <= 0x7FF) {
            if (out + 2 > size) break;
            dest[out++] = char(0xC0 | (u >> 6));
            dest[out++] = char(0x80 | (u & 0x3F));
        } else {
            if (out + 3 > size) break;
            dest[out++] = char(0xE0 | (u >> 12));
            dest[out++] = char(0x80 | ((u >> 6) & 0x3F));
            dest[out++] = char(0x80 | (u & 0x3F));
        }
    }
    return dest;
}

int CountUtf8Chars(const char* text, int from, int to) {
    if (!text || from < 0 || to <= from) return 0;
    int n = 0;
    int len = int(std::strlen(text));
    if (to > len) to = len;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    for (int i = from; i < to; i += Utf8StepOf(p[i])) ++n;
    return n;
}

void CutHalfGbkChar(char* text) {
    if (!text) return;
    const uint8_t* p = reinterpret_cast<const uint8_t*>(text);
    size_t len = std::strlen(text);
    size_t i = 0, last = 0;
    while (i < len) {
        last = i;
        i += size_t(Utf8StepOf(p[i]));
    }
    if (i > len) text[last] = '\0';
}

namespace {

// Full-width symbols refused in names: U+3000, the vertical presentation forms
// and the private-use area (where the unassigned cells of the symbol rows land).
bool IsRefusedSymbol(uint32_t cp) {
    return cp == 0x3000 || (cp >= 0xFE10 && cp <= 0xFE1F) || (cp >= 0xE000 && cp <= 0xF8FF);
}

}  // namespace

bool HasGbkSymbol(char* text, bool replace) {
    if (!text) return false;
    bool found = false;
    int pos = 0;
    while (text[pos]) {
        int start = pos;
        uint32_t cp = DecodeUtf8Char(text, &pos);
        if (cp == 0 && pos == start) break;  // a character cut off at the end
        if (IsRefusedSymbol(cp)) {
            if (!replace) return true;
            found = true;
            for (int i = start; i < pos; ++i) text[i] = '-';
        }
    }
    return found;
}

size_t ServerTextWidth(const char* text, size_t bytes) {
    if (!text) return 0;
    size_t width = 0;
    for (size_t i = 0; i < bytes && text[i];) {
        const uint8_t lead = uint8_t(text[i]);
        width += lead < 0x80 ? 1 : 2;
        i += size_t(Utf8StepOf(lead));
    }
    return width;
}

size_t ServerTextWidth(const char* text) { return text ? ServerTextWidth(text, std::strlen(text)) : 0; }

size_t ServerWidthPrefix(const char* text, size_t limit) {
    if (!text) return 0;
    size_t n = 0, width = 0;
    while (text[n]) {
        const uint8_t lead = uint8_t(text[n]);
        const size_t step = size_t(Utf8StepOf(lead));
        const size_t w = lead < 0x80 ? 1 : 2;
        if (width + w > limit) break;
        size_t k = 1;
        while (k < step && text[n + k]) ++k;
        if (k < step) break;  // a character cut off at the end of the text
        n += step;
        width += w;
    }
    return n;
}

size_t CutToServerWidth(const char* text, size_t limit, char* out, size_t size) {
    if (!out || size == 0) return 0;
    size_t n = ServerWidthPrefix(text, limit);
    // Never more than the buffer holds, and never half a character.
    while (n > size - 1) {
        --n;
        while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    }
    if (n) std::memcpy(out, text, n);
    out[n] = '\0';
    return n;
}

bool FitsServerWidth(const char* text, size_t bytes, const char* add, size_t add_bytes, size_t limit) {
    return ServerTextWidth(text, bytes) + ServerTextWidth(add, add_bytes) <= limit;
}
