#include "scene/HudBars.h"

#include <algorithm>

namespace hud_bars {

const SkillBook::SkillEntry* FindKeySkill(const SkillBook& skills, int skill, int ref) {
    if (skill < 1 || ref < 1) return nullptr;
    if (skill >= skills::kFirstSkillId) {
        // A stale or edited reference may point anywhere: only entries inside
        // the 64 x 14 tables count.
        const int64_t t = int64_t(ref) - 1;
        const int64_t index = t % 100 + int64_t(SkillBook::kGroupSkills) * (t / 100);
        if (index < 0 || index >= int64_t(SkillBook::kGroups) * SkillBook::kGroupSkills) return nullptr;
        const int group = int(index / SkillBook::kGroupSkills), entry = int(index % SkillBook::kGroupSkills);
        const SkillBook::SkillEntry& a = skills.sect.groups[group].skills[entry];
        if (a.id == skill) return &a;
        const SkillBook::SkillEntry& b = skills.assistant.groups[group].skills[entry];
        if (b.id == skill) return &b;
        return nullptr;
    }
    if (ref > SkillBook::kActions) return nullptr;
    const SkillBook::SkillEntry& action = skills.actions[ref - 1];
    return action.id == skill ? &action : nullptr;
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
