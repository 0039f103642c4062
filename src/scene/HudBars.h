// HudBars: the arithmetic behind the hotkey bar's slots, kept apart from the
// drawing so that it can be checked on its own: which skill table entry a key
// slot names, and the cooldown clocks of items and skills.
#pragma once
#include <cstdint>

#include "platform/Clock.h"
#include "scene/SkillBook.h"

namespace hud_bars {

// Frames of the cooldown clock a skill's phase runs through.
constexpr int kClockFrames = 147;

// The record of the skill or action a key slot names, or null when the tables
// do not hold it (the slot is then stale). Skill ids (1000 and above) are looked
// up in the two grouped tables at reference t, entry (t - 1) mod 100 + 14 x
// ((t - 1) div 100); actions at entry t - 1 of the action table. References
// outside the tables name nothing.
const SkillBook::SkillEntry* FindKeySkill(const SkillBook& skills, int skill, int ref);

// An item's cooldown clock: the frame of a clock of `frames` frames after
// `now - start` of `length_s` seconds, and the whole seconds left counted up
// (0 once the cooldown is over).
struct ItemClock {
    int frame = 0;
    int seconds = 0;
};
ItemClock ItemClockAt(uint32_t now, uint32_t start, uint32_t length_s, int frames);

// A skill's cooldown of `length_ms` ending at `end`, whose last `lead_s` seconds
// form the second phase: the lead phase counts in white, the last phase in red;
// each runs the clock (frames 0..146) once.
struct SkillClock {
    enum Phase { kNone, kLead, kLast };
    Phase phase = kNone;
    int seconds = 0;  // whole seconds left in the phase, counted up
    int frame = 0;
};
SkillClock SkillClockAt(uint32_t now, uint32_t length_ms, uint32_t lead_s, uint32_t end);

// The clock read when first asked: a drawing that shows no running clock
// reads none, and so can be kept from frame to frame (see KeptDraw).
class LazyNow {
public:
    uint32_t operator()() {
        if (!read_) now_ = timeGetTime();
        read_ = true;
        return now_;
    }

private:
    uint32_t now_ = 0;
    bool read_ = false;
};
// SkillClockAt, reading the clock only for a cooldown with a length and an end.
inline SkillClock SkillClockAt(LazyNow& now, uint32_t length_ms, uint32_t lead_s, uint32_t end) {
    return length_ms == 0 || end == 0 ? SkillClock{} : SkillClockAt(now(), length_ms, lead_s, end);
}

}  // namespace hud_bars
