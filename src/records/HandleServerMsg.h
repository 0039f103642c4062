// The main record dispatcher: every short-form server record goes through
// HandleServerMsg once, on the main thread, in the order of arrival. It handles
// the connection status records (type 255) and login control (type 73) itself,
// drops a few types that are too short for the world dispatcher, and hands every
// other type to its handler (the world dispatcher for the types without one).
//
// Other parts of the client feed it records they build in memory in the same
// form: the quit dialog ends play with the status record 03 FF 09 00.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "net/RecordView.h"

// What the dispatcher asks of the application above it: putting the main
// window's title and view back to the start at the end of play, and the launch
// mode the program was started in (0 when unset).
struct RecordHooks {
    std::function<void()> reset_view;
    std::function<int()> launch_mode;
    // The shortcut bar: the same-name total of a stacked item changed.
    std::function<void(const char* name, int total)> update_item_count;
    // The banned-word filter of received texts (masks in place).
    std::function<void(char* text)> mask_words;
    // A sound by its number.
    std::function<void(int number)> play_sound;
    // Makes the emote icons (owned by the client's owner) and loads them.
    std::function<void()> make_emote_icons;
    // The server's display setting: full screen or windowed.
    std::function<void(bool full_screen)> set_full_screen;
    // The session has ended (play ended, or a login or entry failed): the game
    // object, once hidden, may go before the next frame.
    std::function<void()> world_left;
};
extern RecordHooks g_recordHooks;

// A record handler: one short-form record, or a long one with its address moved
// by 3. The view may be writable (texts are converted in place).
using RecordHandler = void (*)(RecordView record);

// Dispatches one short-form record. The view should be writable: the status
// handler writes a text over the record for the traffic echo, and handlers convert
// texts in place. A record with N = 0 (a single 00 byte) does nothing.
void HandleServerMsg(RecordView record);
// The record at the start of a writable buffer of `capacity` bytes.
void HandleServerMsg(uint8_t* record, size_t capacity);

// Ends play at the player's own wish (the quit dialog's ways out): what a
// closed connection does, without the notice that the connection was lost.
void EndPlayAsAsked();
// The server refused or answered a login step with its own word: the wait ends
// (the pointer, the login button, the busy selection and creation screens) and
// the screen that waited takes input again; the link stays as it is.
void EndLoginWaitOnRefusal();

// The two handlers of this dispatcher.
void HandleStatusMsg(RecordView record);   // 255: connection status
void HandleSessionMsg(RecordView record);  // 73: login control

// The handler of each short-form type; null = ignored. Types without a handler
// of their own go to the world dispatcher. Tests may replace entries and must put
// them back.
extern std::array<RecordHandler, 256> g_shortRoutes;
// The smallest N a record of this type needs to be dispatched (0 = any).
inline constexpr std::array<uint8_t, 256> kMinimumLengths = [] {
    std::array<uint8_t, 256> m{};
    m[47] = 6;    // object gone
    m[60] = 4;    // map change
    m[94] = 7;    // person turn
    m[103] = 11;  // short walk
    return m;
}();
inline uint8_t MinimumLength(uint8_t type) { return kMinimumLengths[type]; }

// The text the status handler writes over a status record of this code, or null
// when it writes none.
const char* StatusText(uint8_t code);

// Which login line the server's greeting makes the client send, from the screens
// that exist and are shown.
enum class LoginSender : uint8_t {
    None,
    SlotLogin,      // the character-selection screen's slot login
    CreateLine,     // the character-creation screen's creation line
    AccountLogin,   // the login screen's account line (launch mode 0)
    LauncherLogin,  // the server list's launcher login (launch modes 1 and 2)
};
LoginSender ChooseLoginSender();

// The login session of the game: the greeting's login key and server clock, the
// tick of the last player action and the play time. The game object carries the
// same fields once it has them; the dispatcher then writes both.
struct LoginSession {
    static constexpr size_t kKeySize = 32;
    uint8_t login_key[kKeySize] = {};
    uint32_t server_time = 0;       // seconds, as the server counts them
    int64_t server_time_local = 0;  // wall-clock seconds when server_time arrived
    uint32_t action_tick = 0;       // millisecond tick
    uint32_t play_time = 0;         // tenths of a second
    uint32_t play_time_tick = 0;    // millisecond tick when play_time arrived
};
extern LoginSession g_loginSession;
// Writes the session's clocks into a game object made after they arrived.
void MirrorLoginSessionIntoGame();
