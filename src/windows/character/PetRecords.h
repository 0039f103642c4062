// PetRecord and PetSkill: what the client knows about one pet. The character
// sheet owns 30 slots (own pets, the trade partner's, the shop's) that the pet
// windows read by index; the pet message (record 161) fills them.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "ui/TcbImage.h"

struct PetSkill {
    int32_t lead = 0;              // stays 0
    int32_t skill_id = 0;          // 0 = empty entry
    std::string name;              // at most 19 bytes (shown by the pet command bar)
    std::string desc;              // at most 499 bytes; empty = not asked for yet
    int32_t cooldown_seconds = 0;  // the base cooldown
    uint8_t flag_a = 0;
    uint8_t flag_b = 0;
    int32_t remaining_ms = 0;  // remaining cooldown
    uint32_t end_time = 0;     // timeGetTime when the running cooldown ends; 0 none

    bool Empty() const { return skill_id == 0; }
};

constexpr int kPetSkillCount = 10;
constexpr int kPetNameMax = 19;        // bytes of a pet name
constexpr int kPetSkillDescMax = 499;  // bytes of a skill description

struct PetRecord {
    uint32_t id = 0;  // 0 = empty slot; sent as "%x#"
    int32_t order = 0;
    int32_t timer = 0;  // summon countdown, seconds
    int32_t level = 0;
    int32_t pool1_cur = 0, pool1_max = 0;
    int32_t pool2_cur = 0, pool2_max = 0;
    int32_t range1_min = 0, range1_max = 0;
    int32_t range2_min = 0, range2_max = 0;
    int32_t range3_min = 0, range3_max = 0;
    int32_t range4_min = 0, range4_max = 0;
    int32_t value_a = 0;
    int32_t percent = 0;  // hundredths
    int32_t talent1 = 0, talent2 = 0, talent3 = 0, talent4 = 0, talent5 = 0;
    int32_t free_points = 0;
    int32_t value_b = 0;
    int32_t exp = 0, exp_next = 0;
    int32_t model = 0;
    int32_t tint = 0;  // RGB565; 0 = none
    int32_t marker = 0;
    uint8_t flag = 0;
    std::string name;  // at most kPetNameMax bytes
    std::array<PetSkill, kPetSkillCount> skills{};
    std::array<std::unique_ptr<TcbImage>, kPetSkillCount> skill_icons{};  // icon of skills[i]
    int32_t command_value = 0;
    std::array<int32_t, 8> quality{};
    uint8_t shown = 0;  // 1 while summoned

    bool Empty() const { return id == 0; }
    int32_t Talent(int k) const;  // k 1..5; 0 outside
    // Back to an empty slot; frees the icons.
    void Clear() { *this = PetRecord{}; }
};

inline int32_t PetRecord::Talent(int k) const {
    switch (k) {
        case 1: return talent1;
        case 2: return talent2;
        case 3: return talent3;
        case 4: return talent4;
        case 5: return talent5;
        default: return 0;
    }
}

// Slots of the character sheet's table: own pets, then the trade partner's,
// then the shop's.
constexpr int kOwnPetFirst = 0;
constexpr int kPartnerPetFirst = 10;
constexpr int kShopPetFirst = 20;
constexpr int kPetSlotCount = 30;
constexpr int kOwnPetMax = 4;  // own pets ever held at once

// The order in which the pet quality window shows a record's quality values.
constexpr std::array<int, 8> kPetQualityShowOrder{0, 1, 2, 3, 6, 4, 5, 7};
