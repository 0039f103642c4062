#include "records/SocialMsg.h"

// TODO(#17): feed the social, quest and information windows; until then each
// record is taken and dropped.

void HandleBlacklistEntryMsg(RecordView) {}
void HandleSystemMessageMsg(RecordView) {}
void HandleTeamMemberTextMsg(RecordView) {}
void HandleNpcTalkMsg(RecordView) {}
void HandleTipsMsg(RecordView) {}
void HandleChatTextMsg(RecordView) {}
void HandleAskInputMsg(RecordView) {}
void HandleChatRecordMsg(RecordView) {}
void HandleFriendInfoMsg(RecordView) {}
void HandlePrivateMessageMsg(RecordView) {}
void HandleQuestEntryMsg(RecordView) {}
void HandleTeamMsg(RecordView) {}
void HandleTaskOfferMsg(RecordView) {}
void HandleMessageBoxMsg(RecordView) {}
void HandleProgressMsg(RecordView) {}
void HandleSystemChatMsg(RecordView) {}
void HandleOrgMsg(RecordView) {}
void HandleCompeteMsg(RecordView) {}
void HandleGourdMsg(RecordView) {}
void HandleLevelBookMsg(RecordView) {}
void HandleRankingMsg(RecordView) {}
void HandleNpcTalkLongMsg(RecordView) {}
void HandlePrivateMessageLongMsg(RecordView) {}
void HandleSystemChatLongMsg(RecordView) {}
void HandleOrgLongMsg(RecordView) {}
