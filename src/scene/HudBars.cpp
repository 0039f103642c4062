#include "scene/HudBars.h"

#include <algorithm>

namespace hud_bars {

namespace {
constexpr int kGroupedSkillFloor = 1000;  // numbers above it live in the grouped tables
}  // namespace

const MenuSkill::SkillTiming* FindKeySkill(const MenuSkill& skills, int skill, int ref) {
    if (skill < 1 || ref < 1) return nullptr;
    if (skill > kGroupedSkillFloor) {
        // A stale or edited reference may point anywhere: only entries inside
        // the 64 x 14 tables count.
        const int64_t t = int64_t(ref) - 1;
        const int64_t index = t % 100 + int64_t(MenuSkill::kLevels) * (t / 100);
        if (index < 0 || index >= int64_t(MenuSkill::kGroups) * MenuSkill::kLevels) return nullptr;
        const int group = int(index / MenuSkill::kLevels), level = int(index % MenuSkill::kLevels);
        const MenuSkill::LevelEntry& a = skills.table_a[group].levels[level];
        if (a.id == skill) return &a.timing;
        const MenuSkill::LevelEntry& b = skills.table_b[group].levels[level];
        if (b.id == skill) return &b.timing;
        return nullptr;
    }
    if (ref >= MenuSkill::kLifeSkills) return nullptr;
    const MenuSkill::LifeSkill& life = skills.life_skills[ref];
    return life.id == skill ? &life.timing : nullptr;
}

ItemClock ItemClockAt(uint32_t now, uint32_t start, uint32_t length_s, int frames) {
    ItemClock c;
    if (length_s == 0 || frames <= 0) return c;
    const uint32_t elapsed = now - start;
    // The elapsed part in thousandths, then the frame (unsigned throughout).
    const uint64_t frame = uint64_t(elapsed / length_s) * uint64_t(frames) / 1000u;
    c.frame = int(std::min<uint64_t>(frame, uint64_t(frames - 1)));
    const uint64_t total = uint64_t(length_s) * 1000u;
    // A cooldown already over shows no count (its expiry may come later in the frame).
    if (elapsed < total) c.seconds = int((total - elapsed) / 1000u + 1u);
    return c;
}

SkillClock SkillClockAt(uint32_t now, uint32_t length_ms, uint32_t lead_s, uint32_t end) {
    SkillClock c;
    if (length_ms == 0 || end == 0) return c;
    // Time left, signed so that a tick wrap between now and the end is harmless.
    const int64_t left = int32_t(end - now);
    if (left <= 0) return c;
    const int64_t last = int64_t(lead_s) * 1000;
    int64_t frame = 0;
    if (left > last) {
        c.phase = SkillClock::kLead;
        c.seconds = int((left - last) / 1000 + 1);
        // The lead phase lasts length - last; a cooldown no longer than its last
        // phase has none, and its clock stays at the start.
        const int64_t span = int64_t(length_ms) - last;
        if (span > 0) frame = (int64_t(length_ms) - left) * kClockFrames / span;
    } else {
        c.phase = SkillClock::kLast;
        c.seconds = int(left / 1000 + 1);
        frame = (last - left) * kClockFrames / last;  // last >= left > 0
    }
    c.frame = int(std::clamp<int64_t>(frame, 0, kClockFrames - 1));
    return c;
}

}  // namespace hud_bars
