// ChatLineRing: the ring of stored lines behind the chat box and the text box,
// and the breaking of a message into those lines.
//
// Every line is a fixed buffer of line_len + 1 bytes holding UTF-8 text with its
// colour escapes, link tokens and emote codes stored whole; each line also keeps
// the time it was completed, a value, a double-height flag (it holds a big
// emote) and a logged flag. Lines from `oldest` up to `cur` (exclusive) are
// stored; `cur` is always the empty line being filled. When the ring is full,
// completing a line drops the oldest.
//
// Breaking never splits a character, an escape, an emote code or a link token
// and never writes past a buffer: an element that does not fit the rest of a
// line starts a new one, and an element too long for an empty line is dropped.
// A character cut short by the end of the text is dropped. A word of Latin
// letters that the width would break in the middle moves whole to the next
// line, the blank before it dropped, unless nothing else stands on its line.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

class EmoteIconSet;

class ChatLineRing {
public:
    static constexpr int kMaxLines = 300;
    static constexpr int kMaxLineLen = 300;
    // Lines hold at least a marker, the longest escape and a whole character.
    static constexpr int kMinLineLen = 32;
    static constexpr int kMinLines = 2;  // one stored line and the empty one
    static constexpr int kColourPrefixSize = 9;
    static constexpr int kEmoteChars = 8;
    static constexpr int kEmoteWidth = 48;
    static constexpr int kFirstChannelIcon = 89;  // icons below are big emotes
    static constexpr int kSoftMargin = 45;

    // Where the two boxes break lines differently.
    struct Rules {
        bool marker = true;                  // byte 0 marks a message that began with '#'
        bool vip_escapes = true;             // "^vip*X" is stored as ESC X
        int hard_margin = 10;                // a character breaks at width >= budget - this
        bool count_rule = true;              // a line without plain text wraps by character count
        bool emote_breaks = true;            // the count and break checks also follow an emote
        bool any_big_emote_doubles = false;  // otherwise only in a message beginning with '#'
    };
    // What the breaking measures with.
    struct Metrics {
        int chars_per_line = 1;
        int font_height = 13;
        std::function<int(uint32_t)> glyph_width;  // pixel width of a code point
        const EmoteIconSet* emotes = nullptr;
    };

    ChatLineRing() = default;
    ChatLineRing(const ChatLineRing&) = delete;
    ChatLineRing& operator=(const ChatLineRing&) = delete;

    // Allocates `count` lines of `length` bytes. A count or length outside
    // 0..299 gives 300; a count below 2 gives 2 and a length below 32 gives 32,
    // so that a line can always be filled. Then Clear.
    void SetCapacity(int count, int length);
    // Every buffer and flag zeroed; oldest and cur 0.
    void Clear();
    bool HasBuffers() const { return line_count > 0; }

    char* Line(int i) { return buffers.data() + size_t(i) * size_t(line_len + 1); }
    const char* Line(int i) const { return buffers.data() + size_t(i) * size_t(line_len + 1); }
    int Prev(int i) const { return i == 0 ? line_count - 1 : i - 1; }
    int Next(int i) const { return (i + 1) % line_count; }
    // Stored lines (oldest up to cur).
    int Count() const;

    // Breaks `text` into lines; every completed line gets `value` and `now`.
    // `view` (may be null) follows the oldest line when that is dropped.
    void Add(const char* text, int value, int64_t now, const Rules& rules, const Metrics& metrics, int* view);
    // Completes line cur and starts a fresh, empty one (the view follows a
    // dropped oldest line as in Add).
    void CompleteLine(int value, int64_t now, bool doubleRow, int* view);

    std::vector<char> buffers;  // line_count buffers of line_len + 1 bytes
    std::vector<int32_t> value;
    std::vector<int64_t> time;
    std::vector<uint8_t> double_row;
    std::vector<uint8_t> logged;
    int line_count = 0;
    int line_len = 0;
    int oldest = 0;
    int cur = 0;
    int no_log = 0;  // when set, completed lines count as logged at once
};

// Reads the emote code at text[0] ('#' and one or two digits); gives the icon
// number and the code's length, or false when no digit follows the '#'.
bool ReadEmoteCode(const char* text, int* number, int* length);
// The length of the colour escape at text[0] as the breaking recognises it
// (7, 9, 5 or 2), 0 when the ESC starts none, inside `len` bytes.
int ChatEscapeLength(const char* text, int len);
