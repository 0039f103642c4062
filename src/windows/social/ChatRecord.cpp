#include "windows/social/ChatRecord.h"

void ShowChatRecord(uint8_t*) {}
