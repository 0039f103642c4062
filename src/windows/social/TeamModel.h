// TeamModel: the party table.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "ui/RecordInbox.h"

class TeamModel {
public:
    void ApplyTeamRecord(HINSTANCE instance, RecordView record);
    // Empties member slot i (0..11; others are ignored).
    void ClearSlot(int i) {
        if (i < 0 || i >= kMembers) return;
        member_ids[i] = 0;
        member_texts[i][0] = '\0';
    }

    static constexpr int kMembers = 12;
    static constexpr int kTextSize = 200;
    int member_ids[kMembers] = {};  // 0 = empty
    char member_texts[kMembers][kTextSize] = {};
    // What the HUD's team panel reads of each slot (its id in member_ids).
    // TODO(#17): the team records fill them.
    struct Member {
        int32_t level = 0;
        char name[20] = {};
        int32_t life = 0, max_life = 0;
        int32_t energy = 0, max_energy = 0;
        int32_t portrait = 0;  // portrait code; below 10000 a player's face
        int32_t x = 0, y = 0;  // walking cell (the minimap's mark; 0, 0 = not known)
    };
    Member members[kMembers];

    // What the server handed over, kept until the team window reads it itself.
    RecordInbox inbox;  // TODO(#17): the team window reads and draws it
};
