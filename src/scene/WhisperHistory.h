// WhisperHistory: the chat line's ring of the last 20 whisper targets. Up and
// Down in a chat line that starts with '/' step through it and put "/name(id)"
// in front of the text typed after the first blank.
#pragma once
#include <cstdint>

class WhisperHistory {
public:
    static constexpr int kEntries = 20;
    static constexpr int kNameSize = 21;  // 20 bytes and the terminator
    static constexpr int kLineMax = 255;  // the chat line's text, without its NUL

    struct Entry {
        char name[kNameSize] = {};
        int32_t id = 0;  // 0: empty
    };

    // Direction 0 steps to older entries, 1 to newer; `text` (room for 256
    // bytes) and `length` are the chat line's. The line is left as it is when
    // the cursor comes back to the head. Returns 0.
    int CycleWhisperTarget(int direction, char* text, int* length) {
        return Cycle(entries, &head, &cursor, direction, text, length);
    }
    // The same on a ring kept elsewhere (kEntries entries).
    static int Cycle(Entry* ring, int* head, int* cursor, int direction, char* text, int* length);

    Entry entries[kEntries];
    int head = 0;    // the entry the chat line fills next
    int cursor = 0;  // the entry shown last
};
