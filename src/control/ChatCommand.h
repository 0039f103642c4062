// The chat command line: what the player types into the chat input. A line
// goes out as chat on a channel (chosen by its prefix or by the channel list),
// as private mail, or unchanged as a command line; a set of console words
// (some only in map test mode) looks at or changes the client's own state
// instead and sends nothing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>

// What the chat command line needs from above the game layer.
struct ChatCommandHooks {
    // Hands a record made by the console ("dodge", "throw") to the main record
    // dispatcher as if it had been received. Unset: the record is dropped.
    std::function<void(uint8_t* record, size_t capacity)> feed_record;
    // "play": the open replay file is closed and the replay starts again.
    std::function<void()> restart_replay;
    // "reset": the application's frame count of the debug line starts again.
    std::function<void()> reset_frame_count;
    // "debug": the traffic echo (records and walk lines into the chat box) is
    // switched on when `on`, else off.
    std::function<void(bool on)> echo_traffic;
};
extern ChatCommandHooks g_chatCommandHooks;

// The chat input's submit callback.
void OnChatInputEnter(const char* line);

// Limits of a typed line: the whole line, the text of a chat or mail line, and
// the text of a channel line, counted as the server counts (ServerTextWidth: a
// Chinese character 2, an ASCII one 1) and cut on whole characters.
inline constexpr size_t kChatLineMax = 246;
inline constexpr size_t kChatTextMax = 240;
inline constexpr size_t kChannelTextMax = 200;
// The longest item name inside an item or player link of a chat line (server width).
inline constexpr size_t kLinkNameMax = 49;
// Bytes of UTF-8 a text of server width w can take (a two-unit character takes
// at most four bytes).
constexpr size_t ServerWidthBytes(size_t width) { return 2 * width; }

// Copies `text` into `out` (size bytes) cut to at most `limit` bytes and never
// inside a UTF-8 character. Returns the length.
size_t CutWholeChars(const char* text, size_t limit, char* out, size_t size);
