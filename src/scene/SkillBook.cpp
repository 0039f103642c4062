#include "scene/SkillBook.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <utility>

#include "platform/Clock.h"

std::optional<SkillBook::SkillPlace> SkillBook::FindSkill(int skill_id) const {
    if (const auto sect_place = FindSkillIn(0, skill_id)) return sect_place;
    return FindSkillIn(1, skill_id);
}

std::optional<SkillBook::SkillPlace> SkillBook::FindSkillIn(int table, int skill_id) const {
    if (skill_id == 0 || table < 0 || table > 1) return std::nullopt;
    const SkillList& list = List(table);
    for (int g = 0; g < kGroups; ++g)
        for (int s = 0; s < kGroupSkills; ++s)
            if (list.groups[g].skills[s].id == skill_id) return SkillPlace{table, g, s};
    return std::nullopt;
}

std::optional<SkillBook::SkillPlace> SkillBook::PlaceAfterRemoval(SkillPlace p, int table, int group, int skill) {
    if (p.table != table || p.group < group) return p;
    if (skill < 0) {
        if (p.group == group) return std::nullopt;
        --p.group;
        return p;
    }
    if (p.group != group || p.skill < skill) return p;
    if (p.skill == skill) return std::nullopt;
    --p.skill;
    return p;
}

std::optional<int> SkillBook::FindAction(int action_id, int limit) const {
    if (action_id == 0) return std::nullopt;
    limit = std::clamp(limit, 0, int(kActions));
    for (int i = 0; i < limit; ++i)
        if (actions[i].id == action_id) return i;
    return std::nullopt;
}

const SkillBook::SkillEntry* SkillBook::SkillAt(int table, int group, int skill) const {
    if (table < 0 || table > 1 || group < 0 || group >= kGroups || skill < 0 || skill >= kGroupSkills) return nullptr;
    return &List(table).groups[group].skills[skill];
}

SkillBook::SkillEntry* SkillBook::SkillAt(int table, int group, int skill) {
    return const_cast<SkillEntry*>(std::as_const(*this).SkillAt(table, group, skill));
}

SkillBook::SkillEntry* SkillBook::KeySlotSkill(const KeySlot& slot) {
    if (slot.id < skills::kFirstSkillId || slot.pos < 1) return nullptr;
    const int p = slot.pos - 1;
    return SkillAt(slot.type == 2 ? 1 : 0, p / kPosGroupStride, p % kPosGroupStride);
}

void SkillBook::TickCooldowns() {
    if (cooling_stale_) {
        cooling_count_ = 0;
        for (int i = 0; i < 2 * kTableEntries; ++i) {
            const SkillEntry& e = EntryAt(i);
            if (e.cd_total != 0 || e.cd_end != 0) cooling_[cooling_count_++] = uint16_t(i);
        }
        cooling_stale_ = false;
    }
    const uint32_t now = timeGetTime();
    int kept = 0;
    for (int k = 0; k < cooling_count_; ++k) {
        SkillEntry& e = EntryAt(cooling_[k]);
        if (e.cd_total != 0 && e.cd_end == 0) {
            e.cd_end = now + e.cd_total;
            if (e.cd_end == 0) e.cd_end = 1;  // 0 would read as not started
        } else if (e.cd_end != 0 && int32_t(e.cd_end - now) <= 0) {
            e.cd_total = e.cd_end = 0;
        }
        if (e.cd_total != 0 || e.cd_end != 0) cooling_[kept++] = cooling_[k];
    }
    cooling_count_ = kept;
}
