// SkillBook: the player's skill tables as the server's skill records fill them
// (the sect and the assistant list of up to 64 groups of 14 skills, the 64
// actions and 64 named action sets) and the 40 key slots. The skill window
// (windows/character/MenuSkill.h) holds and fills it; the game screen's key
// strip and cursor read it.
#pragma once
#include <optional>

#include "scene/SkillTables.h"

struct SkillBook {
    using SkillEntry = skills::SkillEntry;
    using SkillGroup = skills::SkillGroup;
    using SkillList = skills::SkillList;
    using SkillSet = skills::SkillSet;
    using KeySlot = skills::KeySlot;

    static constexpr int kGroups = skills::kGroups;
    static constexpr int kGroupSkills = skills::kGroupSkills;
    static constexpr int kActions = skills::kActions;
    static constexpr int kSets = skills::kSets;
    static constexpr int kKeySlots = skills::kKeySlots;
    static constexpr int kPosGroupStride = 100;  // a key slot's pos: group x 100 + skill + 1

    struct SkillPlace {
        int table = 0;  // 0 sect, 1 assistant
        int group = 0;
        int skill = 0;
    };
    std::optional<SkillPlace> FindSkill(int skill_id) const;
    // The same within one table (0 sect, 1 assistant).
    std::optional<SkillPlace> FindSkillIn(int table, int skill_id) const;
    // Where a place of the tables stands once group `group` of `table` (skill
    // < 0), or skill `skill` of that group, is removed and what follows it
    // moves up; nullopt for a place that went with it.
    static std::optional<SkillPlace> PlaceAfterRemoval(SkillPlace place, int table, int group, int skill);
    // Action entry 0..limit-1 holding the id.
    std::optional<int> FindAction(int action_id, int limit = kActions) const;
    // The record at a place, or null outside the tables.
    SkillEntry* SkillAt(int table, int group, int skill);
    const SkillEntry* SkillAt(int table, int group, int skill) const;
    // The record a key slot's pos names (table by its type), or null.
    SkillEntry* KeySlotSkill(const KeySlot& slot);

    // A pending cooldown starts its run; a run-out one ends. Only the entries
    // found cooling are walked: whoever starts an entry's cooldown or moves
    // entries of the two tables calls CooldownsChanged, so that the next tick
    // looks for them again (an ended or cleared cooldown needs no call).
    void TickCooldowns();
    void CooldownsChanged() { cooling_stale_ = true; }
    // How many entries the last tick left cooling.
    int CoolingCount() const { return cooling_count_; }

    SkillList& List(int table) { return table == 1 ? assistant : sect; }
    const SkillList& List(int table) const { return table == 1 ? assistant : sect; }

    SkillList sect;       // sect page
    SkillList assistant;  // assistant page (crafting categories too)
    SkillEntry actions[kActions];
    SkillSet sets[kSets];
    int set_top = 0, set_first = 0, set_selected = 0;
    KeySlot key_slots[kKeySlots];
    // The page a skill is dragged from: 1 the sect table, 2 the assistant table.
    int page_kind = 1;

private:
    static constexpr int kTableEntries = kGroups * kGroupSkills;
    SkillEntry& EntryAt(int index) {
        return List(index / kTableEntries).groups[index % kTableEntries / kGroupSkills].skills[index % kGroupSkills];
    }
    // Places (table x kTableEntries + group x kGroupSkills + skill) of the
    // entries with a cooldown pending or running, as of the last tick.
    uint16_t cooling_[2 * kTableEntries] = {};
    int cooling_count_ = 0;
    bool cooling_stale_ = true;
};
