#include "records/SkillMsg.h"

// TODO(#17): feed the character, skill, pet and crafting windows; until then
// each record is taken and dropped.

void HandleOpenMixWindowMsg(RecordView) {}
void HandleCompanionListMsg(RecordView) {}
void HandleSkillDescMsg(RecordView) {}
void HandleLearnSkillDescMsg(RecordView) {}
void HandleSkillPartDescMsg(RecordView) {}
void HandleBindKeyMsg(RecordView) {}
void HandleSkillIconsMsg(RecordView) {}
void HandleSkillListMsg(RecordView) {}
void HandleSkillList2Msg(RecordView) {}
void HandleLookInfoMsg(RecordView) {}
void HandleCompoundMsg(RecordView) {}
void HandleLearnOfferMsg(RecordView) {}
void HandlePetDataMsg(RecordView) {}
