// Chat records from the server: channels, blacklist, bubbles, the chat box, the
// system tabs and the chat log.
#pragma once
#include <cstdint>

// Handles one chat record (the short record + 2 or the long record + 5).
void ShowChatRecord(uint8_t* payload);
