// TeamModel: the party table.
#pragma once
#include <cstdint>
#include "engine/WTypes.h"

class TeamModel {
public:
    void ApplyTeamRecord(HINSTANCE instance, uint8_t* record);

    static constexpr int kMembers = 12;
    int member_ids[kMembers] = {};  // 0 = empty
    char member_texts[kMembers][200] = {};
};
