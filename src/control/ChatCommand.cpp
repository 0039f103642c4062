#include "control/ChatCommand.h"

void OnChatInputEnter(const char*) {}
