// What the front-end screens ask of the layers above them: how the program was
// started (launch mode 0, 1 or 2 and the launcher's token), the connection,
// the record dispatcher, the desktop and the program's end. The program sets
// the hooks at start-up; tests replace them. Unset hooks mean launch mode 0, no token, and do nothing.
#pragma once
#include <cstdint>
#include <functional>

class MenuWindow;

struct FrontEndHooks {
    std::function<int()> launch_mode;
    std::function<const char*()> launch_token;
    // Connects to the chosen server and starts its record (ConnectToChosenServer).
    std::function<void()> connect;
    // Ends play as a closed connection does (the game reset, the link stopped,
    // the server list back), without telling the player the connection was lost.
    std::function<void()> end_session;
    // Opens an http/https link in the desktop's browser (links are checked first).
    std::function<bool(const char* url)> open_web_link;
    // The chat channel to remember at the end of play (0..8); none when unset.
    std::function<int()> chat_channel;
    // Waits so that a last line can leave (Sleep when unset).
    std::function<void(uint32_t ms)> pause;
    // Ends the program (PostQuitMessage(0) when unset).
    std::function<void()> quit;
    // The player enters the world with the figure `own_id` (-1: the figure
    // already chosen): the game object is made when it does not exist yet.
    std::function<void(int32_t own_id)> enter_world;
};
extern FrontEndHooks g_frontEndHooks;

int LaunchMode();
// The launcher's token ("" when there is none).
const char* LaunchToken();
// The hooks' calls with their defaults.
void FrontEndPause(uint32_t ms);
void FrontEndQuit();
void FrontEndEnterWorld(int32_t ownId);
