#include "core/ReplaceText.h"

#include <cstring>

#include "core/Utf8.h"

namespace {

// Appends up to n bytes of `src` to dest[*used], never past size - 1.
void Append(char* dest, size_t size, size_t* used, const char* src, size_t n) {
    size_t room = size - 1 - *used;
    if (n > room) n = room;
    std::memcpy(dest + *used, src, n);
    *used += n;
}

// Moves the end back to the start of a character whose bytes were cut off.
size_t TrimCutChar(const char* text, size_t n) {
    size_t start = n;
    // Find the last lead byte (at most 4 continuation bytes back).
    while (start > 0 && n - start < 5 && (uint8_t(text[start - 1]) & 0xC0) == 0x80) --start;
    if (start == 0) return n;
    size_t lead = start - 1;
    if (uint8_t(text[lead]) < 0x80) return n;
    return lead + size_t(Utf8StepOf(uint8_t(text[lead]))) > n ? lead : n;
}

}  // namespace

void ReplaceText(const char* source, const char* find, const char* replacement, char* dest, size_t size) {
    if (!source || !find || !dest) return;
    if (!replacement) replacement = "";
    const size_t replLen = std::strlen(replacement);
    if (size < replLen || size == 0) return;

    const size_t srcLen = std::strlen(source);
    const size_t findLen = std::strlen(find);
    size_t used = 0;
    if (srcLen == 0) {
        dest[0] = 0;
        return;
    }
    if (findLen == 0 || findLen > srcLen) {
        Append(dest, size, &used, source, srcLen);
    } else {
        size_t pos = 0, pending = 0;  // pending: first byte not yet copied
        while (pos < srcLen) {
            if (std::strncmp(source + pos, find, findLen) == 0) {
                if (used + (pos - pending) + replLen > size - 1) break;
                Append(dest, size, &used, source + pending, pos - pending);
                Append(dest, size, &used, replacement, replLen);
                pos += findLen;
                pending = pos;
            } else {
                size_t step = size_t(Utf8StepOf(uint8_t(source[pos])));
                pos += step < srcLen - pos ? step : srcLen - pos;
            }
        }
        Append(dest, size, &used, source + pending, srcLen - pending);
    }
    used = TrimCutChar(dest, used);
    dest[used] = 0;
}
