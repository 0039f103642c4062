// The chat command line: what the player types into the chat input, including
// the debug console's commands.
#pragma once

// The chat input's submit callback.
void OnChatInputEnter(const char* line);
