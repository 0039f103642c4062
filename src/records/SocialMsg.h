// Handlers of the social, chat, quest and information records: friends and the
// blacklist, system messages, teams, NPC dialogue, tips, chat texts and records,
// private messages, quests and tasks, message boxes, progress bars,
// organisations, competitions, gourds, the level book and rankings.
//
// Each handler takes one short-form record (byte 0 = N, byte 1 = type, payload
// from byte 2); a long record of the same type arrives with its address moved by
// 3, so that the payload offsets are the same.
#pragma once
#include "net/RecordView.h"

void HandleBlacklistEntryMsg(RecordView record);  // 32
void HandleSystemMessageMsg(RecordView record);   // 34
void HandleTeamMemberTextMsg(RecordView record);  // 56
void HandleNpcTalkMsg(RecordView record);         // 58
void HandleTipsMsg(RecordView record);            // 59
void HandleChatTextMsg(RecordView record);        // 62
void HandleAskInputMsg(RecordView record);        // 63
void HandleChatRecordMsg(RecordView record);      // 67
void HandleFriendInfoMsg(RecordView record);      // 70
void HandlePrivateMessageMsg(RecordView record);  // 77
void HandleQuestEntryMsg(RecordView record);      // 81
void HandleTeamMsg(RecordView record);            // 84
void HandleTaskOfferMsg(RecordView record);       // 87
void HandleMessageBoxMsg(RecordView record);      // 89
void HandleProgressMsg(RecordView record);        // 90
void HandleSystemChatMsg(RecordView record);      // 93
void HandleOrgMsg(RecordView record);             // 149
void HandleCompeteMsg(RecordView record);         // 160
void HandleGourdMsg(RecordView record);           // 164
void HandleLevelBookMsg(RecordView record);       // 166
void HandleRankingMsg(RecordView record);         // 169

// Long forms that differ from the short ones (address moved by 3, so byte 2 is
// the first payload byte):
//
// 58: the dialogue window is made when missing, shown, keep_open 0. Byte 2 is the
//     subtype: 0 nothing more; 1 / 2 keep_open 0 / 1 and the dialogue text from
//     byte 3; 3 / 4 keep_open 0 / 1, the portrait (u16 at byte 3) and the text from
//     byte 5; above 4 the whole payload from byte 2 as the text. Texts are
//     display-converted; after 1 to 4 and above the window is shown again.
void HandleNpcTalkLongMsg(RecordView record);
// 77: always handed to the game's mail (payload from byte 2); none of the short
//     form's tests, sounds or replies.
void HandlePrivateMessageLongMsg(RecordView record);
// 93: the text from byte 2, display-converted, goes to the game screen's system
//     line and to the system message window (made when missing), not to the chat box.
void HandleSystemChatLongMsg(RecordView record);
// 149: no list subtypes; routed as the short form (from the subtype byte) only
//      while the organisation window exists.
void HandleOrgLongMsg(RecordView record);
