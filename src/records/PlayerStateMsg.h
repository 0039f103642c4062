// Handlers of the records that change the state of the player's own character,
// of other persons and of the game screen: notices and screen texts, target
// selection, name colours, status effects and their icons, person and flying
// effects, world-map marks, announcements and the two mixed records.
//
// Each handler takes one short-form record (byte 0 = N, byte 1 = type, payload
// from byte 2); a long record of the same type arrives with its address moved by
// 3, so that the payload offsets are the same.
#pragma once
#include "net/RecordView.h"

void HandleNoticeMsg(RecordView record);            // 33
void HandleMapTitleMsg(RecordView record);          // 39
void HandleHoverDescMsg(RecordView record);         // 57
void HandleDodgeMsg(RecordView record);             // 68
void HandleHeroIdResetMsg(RecordView record);       // 88
void HandlePersonColourMsg(RecordView record);      // 102
void HandleSelectTargetMsg(RecordView record);      // 107
void HandleHeroStatusListMsg(RecordView record);    // 129
void HandleHeroStatusDescMsg(RecordView record);    // 130
void HandlePersonStatusListMsg(RecordView record);  // 131
void HandlePersonStatusDescMsg(RecordView record);  // 132
void HandlePersonEffectShowMsg(RecordView record);  // 135
void HandleWorldMapMarksMsg(RecordView record);     // 137
void HandleRushMsg(RecordView record);              // 138
void HandleRushAtMsg(RecordView record);            // 139
void HandleMisc162Msg(RecordView record);           // 162
void HandleAnnounceMsg(RecordView record);          // 163
void HandleMisc165Msg(RecordView record);           // 165
void HandleRoleValueMsg(RecordView record);         // 179
void HandleHeroStatusList2Msg(RecordView record);   // 180

// Long form of type 165 (address moved by 3): only subtypes 6 and 7 of byte 2.
// 6: the battlefield window is made when missing, given the result from byte 3
// and shown; 7: made when missing and given a rank row from byte 3. Any other
// subtype does nothing.
void HandleMisc165LongMsg(RecordView record);

// What these records ask of the scene and the application above them; any may be
// left empty (the record then only changes the state it holds itself).
#include <cstdint>
#include <functional>

class Person;

struct RushArgs {
    int32_t source_id = 0;
    int start_x = 0, start_y = 0, end_x = 0, end_y = 0;
    int value18 = 0, value22 = 0;  // u16 at bytes 18 and 22
    int byte24 = 0, byte25 = 0;
    int one = 1;
    int k = 0;  // 1 when byte 21 is 3
};

struct PlayerStateHooks {
    std::function<void(Person* person)> show_dodge;
    std::function<void(Person* person, int code, int mode, int arg, const uint16_t values[4])> push_action;
    std::function<void(const RushArgs& args)> launch_rush;
    // The perform-cache slot of an effect id.
    std::function<int(int32_t performId)> perform_slot;
};
extern PlayerStateHooks g_playerStateHooks;

// The chat text of a full status icon table.
inline constexpr const char* kStatusTableFullText = "无法载入更多状态图标";
