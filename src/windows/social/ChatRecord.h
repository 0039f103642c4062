// Chat records from the server: channels, blacklist, bubbles, the chat box, the
// system tabs and the chat log.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

// Handles one chat record (the short record + 2 or the long record + 5).
void ShowChatRecord(RecordView record);

// The chat records handed over, kept until the chat windows read them.
// TODO(#17): the channels, bubbles and chat log take them up
extern RecordInbox g_chatRecordInbox;
