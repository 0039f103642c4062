#include "windows/social/ChatRecord.h"

RecordInbox g_chatRecordInbox;

void ShowChatRecord(RecordView record) { g_chatRecordInbox.Take("ShowChatRecord", record); }
