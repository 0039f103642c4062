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

    // What the server handed over, kept until the team window reads it itself.
    RecordInbox inbox;  // TODO(#17): the team window reads and draws it
};
