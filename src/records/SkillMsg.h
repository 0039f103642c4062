// Handlers of the skill, pet and crafting records: the mixing and compound
// windows, companions and pets, skill descriptions and lists, key bindings, the
// inspection of another character and skill teaching.
//
// Each handler takes one short-form record (byte 0 = N, byte 1 = type, payload
// from byte 2); a long record of the same type arrives with its address moved by
// 3, so that the payload offsets are the same.
#pragma once
#include "net/RecordView.h"

void HandleOpenMixWindowMsg(RecordView record);   // 37
void HandleCompanionListMsg(RecordView record);   // 44
void HandleSkillDescMsg(RecordView record);       // 53
void HandleLearnSkillDescMsg(RecordView record);  // 54
void HandleSkillPartDescMsg(RecordView record);   // 55
void HandleBindKeyMsg(RecordView record);         // 75
void HandleSkillIconsMsg(RecordView record);      // 80
void HandleSkillListMsg(RecordView record);       // 83
void HandleSkillList2Msg(RecordView record);      // 85
void HandleLookInfoMsg(RecordView record);        // 86
void HandleCompoundMsg(RecordView record);        // 96
void HandleLearnOfferMsg(RecordView record);      // 115
void HandlePetDataMsg(RecordView record);         // 161

// Where a key binding record goes (the key settings; set by the application).
#include <functional>
using KeyBindingHook = std::function<void(int key, const char* text)>;
extern KeyBindingHook g_keyBindingHook;
