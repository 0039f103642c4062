// MenuSkill: the skill window: the skill groups with their level texts, the life skills and the 40 key slots.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "ui/RecordInbox.h"

class MenuSkill : public GameWindow {
public:
    MenuSkill(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSkill() override;

    void OnSkillMessage(RecordView record);
    void ClearSkillGroups();
    void UpdateSkillGroup(RecordView record);
    void AddSkillGroup(RecordView record);
    void AddSkillSet(RecordView record);

    static constexpr int kGroups = 64;
    static constexpr int kLevels = 14;
    static constexpr int kLifeSkills = 64;
    static constexpr int kKeySlots = 40;
    static constexpr int kGroupDescSize = 200;
    static constexpr int kLevelTextSize = 500;
    static constexpr int kKeyNameSize = 200;

    // A skill's hotkey picture and cooldown: the cooldown lasts cooldown_ms and
    // ends at cooldown_end (a timeGetTime value, 0 = none); its last lead_s
    // seconds are shown apart from the lead before them.
    struct SkillTiming {
        int32_t icon = 0;
        uint32_t cooldown_ms = 0;
        uint32_t lead_s = 0;
        uint32_t cooldown_end = 0;
    };
    struct LevelEntry {
        int32_t id = 0;
        int32_t value = 0;
        char text[kLevelTextSize] = {};
        SkillTiming timing;
    };
    struct SkillGroup {
        int32_t id = 0;
        char desc[kGroupDescSize] = {};
        LevelEntry levels[kLevels];
    };
    struct LifeSkill {
        int32_t id = 0;
        char text[kLevelTextSize] = {};
        SkillTiming timing;
    };
    struct KeySlot {
        int32_t kind = 0;  // 0 = empty
        char name[kKeyNameSize] = {};
        int32_t count = 0;
        int32_t icon = 0;   // item icon number; 0 = a skill slot
        int32_t skill = 0;  // skill number of a skill slot
        int32_t ref = 0;    // the item's bag slot, or the skill's place in the tables
        int32_t ready = 0;  // readiness of a skill being readied (below 1 = not ready)
        // When the slot was last used (0 = never); one use a second.
        uint32_t last_use = 0;
    };

    SkillGroup table_a[kGroups];
    SkillGroup table_b[kGroups];
    LifeSkill life_skills[kLifeSkills];
    KeySlot key_slots[kKeySlots];
    int clear_count = 0;  // ClearSkillGroups calls

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
