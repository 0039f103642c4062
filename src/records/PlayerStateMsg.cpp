#include "records/PlayerStateMsg.h"

// TODO(#17): change the state of the game scene and its windows; until then
// each record is taken and dropped.

void HandleNoticeMsg(RecordView) {}
void HandleMapTitleMsg(RecordView) {}
void HandleHoverDescMsg(RecordView) {}
void HandleDodgeMsg(RecordView) {}
void HandleHeroIdResetMsg(RecordView) {}
void HandlePersonColourMsg(RecordView) {}
void HandleSelectTargetMsg(RecordView) {}
void HandleHeroStatusListMsg(RecordView) {}
void HandleHeroStatusDescMsg(RecordView) {}
void HandlePersonStatusListMsg(RecordView) {}
void HandlePersonStatusDescMsg(RecordView) {}
void HandlePersonEffectShowMsg(RecordView) {}
void HandleWorldMapMarksMsg(RecordView) {}
void HandleRushMsg(RecordView) {}
void HandleRushAtMsg(RecordView) {}
void HandleMisc162Msg(RecordView) {}
void HandleAnnounceMsg(RecordView) {}
void HandleMisc165Msg(RecordView) {}
void HandleRoleValueMsg(RecordView) {}
void HandleHeroStatusList2Msg(RecordView) {}
void HandleMisc165LongMsg(RecordView) {}
