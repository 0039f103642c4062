// MenuSkill: the skill window. It holds the player's skill tables (the sect and
// the assistant list of up to 64 groups of 14 skills, the 64 actions and 64
// named action sets), the 40 key slots and the skill cooldowns; the server's
// skill records fill them even while the window has never been opened.
// TODO(skill window): the window's controls, pages, drawing and input.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/WTypes.h"
#include "net/RecordView.h"
#include "scene/GameWindow.h"
#include "windows/character/SkillTables.h"

class MenuLearn;

class MenuSkill : public GameWindow {
public:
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
    static constexpr int kSectList = 1, kAssistantList = 2;  // list numbers of UpdateScrollRange
    static constexpr int kVisibleRows = 8;

    MenuSkill(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSkill() override;

    // Empties the key slots, both lists, the sets (not their descriptions) and
    // the actions; the icon cache stays. Returns 0.
    int Open(int arg) override;

    // --- server records (short-form shape: byte 0 N, byte 1 type) ---
    void OnSkillMessage(RecordView record);    // 80
    void ClearSkillGroups();                   // 83 with group id 0
    void UpdateSkillGroup(RecordView record);  // 83
    void AddSkillGroup(RecordView record);     // 85
    // 165 sub-type 5, from its byte 3: count, ids, name length, name, description.
    void AddSkillSet(RecordView payload);
    // 53: a group description (an empty one is asked for again).
    void SetGroupDesc(int group_id, std::string_view text);
    // 55: the description of a skill or an action.
    void SetSkillDesc(int id, std::string_view text);

    void RemoveSectGroup(int group_id);
    void RemoveAssistantGroup(int group_id);
    // Adds or updates an assistant group; -1 for level, value or craft keeps
    // the stored value; without a name nothing happens.
    void SetAssistantGroup(int group_id, const char* name, const char* desc, int level, int value, int craft);
    // The scroll range of list 1 (sect) or 2 (assistant).
    void UpdateScrollRange(int list);

    // --- cooldowns ---
    void StartCooldown(int skill_id);
    void TickCooldowns();

    // --- key slots (0..39; key numbers in lines are slot + 1) ---
    void RemapItemHotkeys(int bag_a, int bag_b);
    void ClearHotkey(int slot);
    void MoveHotkey(int a, int b);

    // --- use ---
    // Uses action entry n (0..63) by its target kind: 11 "pf2 %d"; 13 and 19 on
    // the valid attack target (13 without one arms the cursor, 19 goes out
    // bare); 14 on the cell under the pointer.
    void UseSkill(int n);

    // --- lookups ---
    struct SkillPlace {
        int table = 0;  // 0 sect, 1 assistant
        int group = 0;
        int skill = 0;
    };
    std::optional<SkillPlace> FindSkill(int skill_id) const;
    // Action entry 0..limit-1 holding the id.
    std::optional<int> FindAction(int action_id, int limit = kActions) const;
    // The record at a place, or null outside the tables.
    SkillEntry* SkillAt(int table, int group, int skill);
    const SkillEntry* SkillAt(int table, int group, int skill) const;
    // The record a key slot's pos names (table by its type), or null.
    SkillEntry* KeySlotSkill(const KeySlot& slot);
    static TcbImage* GetSkillIcon(int icon) { return skills::IconPicture(icon); }

    SkillList& List(int table) { return table == 1 ? assistant : sect; }
    const SkillList& List(int table) const { return table == 1 ? assistant : sect; }

    SkillList sect;       // sect page
    SkillList assistant;  // assistant page (crafting categories too)
    SkillEntry actions[kActions];
    SkillSet sets[kSets];
    int set_top = 0, set_first = 0, set_selected = 0;
    KeySlot key_slots[kKeySlots];
    int highlighted_cell = 0;  // 1-based grid cell drawn with a frame; 0 none
    // The page a skill is dragged from: 1 the sect table, 2 the assistant table.
    // TODO(skill window): the window sets it when a drag starts.
    int page_kind = 1;
    // Lines of the scroll bars (sect, assistant), kept for the window's bars.
    int scroll_lines[2] = {1, 1};

private:
    // One skill of message 80 tried on list index g of one list.
    bool ApplySkill(SkillList& list, bool assistant_list, int g, RecordView rec);
    void StoreGroup(SkillList& list, int list_no, RecordView rec, bool assistant_list);
    void RemoveGroup(SkillList& list, int group_id, bool follow_keys);
    bool RemoveSkillFrom(SkillList& list, int skill_id);
    MenuLearn* Learn() const;
};
