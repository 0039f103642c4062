#include "scene/WhisperHistory.h"

#include <cstdio>
#include <cstring>

#include "core/Utf8.h"

int WhisperHistory::Cycle(Entry* entries, int* headIn, int* cursorIn, int direction, char* text, int* length) {
    if (!entries || !headIn || !cursorIn || !text || !length) return 0;
    int& head = *headIn;
    int& cursor = *cursorIn;
    // Indexes kept in range whatever a caller stored.
    head = ((head % kEntries) + kEntries) % kEntries;
    cursor = ((cursor % kEntries) + kEntries) % kEntries;
    if (direction == 1 && cursor == head) return 0;
    char rest[kLineMax + 1] = {};
    text[kLineMax] = 0;
    if (const char* blank = std::strchr(text, ' ')) std::snprintf(rest, sizeof rest, "%s", blank);
    do {
        cursor = direction == 0 ? (cursor + kEntries - 1) % kEntries : (cursor + 1) % kEntries;
    } while (cursor != head && entries[cursor].id == 0);
    if (cursor == head) return 0;
    Entry& e = entries[cursor];
    e.name[kNameSize - 1] = 0;
    // The name goes after the slash: build it whole, then cut at 255 bytes.
    char line[kLineMax + 2 + kNameSize + 16];
    std::snprintf(line, sizeof line, "/%s(%d)%s", e.name, int(e.id), rest);
    line[kLineMax] = 0;
    CutHalfGbkChar(line);
    std::memcpy(text, line, std::strlen(line) + 1);
    *length = int(std::strlen(text));
    return 0;
}
