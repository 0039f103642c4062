// RoleAttr: the player's main-role record, filled by the server's role-attribute
// records and read by the HUD, the windows and the player-control code.
//
// Server records reach it through the Apply* entries below, each taking the
// record in its short-form shape (a long record moved by 3). Every entry checks
// that the fields it reads lie inside the record and drops a record that is too
// short; texts are copied with bounds, never split inside a UTF-8 character and
// always terminated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>

#include "net/RecordView.h"

class Person;

class RoleAttr {
public:
    static constexpr int kPetSlots = 4;
    static constexpr int kPetInts = 27;
    // The companion entry's last experience gain (new minus old), which the
    // scene floats over the pet while it is above 0.
    static constexpr int kPetGainField = 25;
    static constexpr int kTeamMarks = 10;
    static constexpr int kMarkListSize = 100;
    static constexpr int kTextEntries = 30;
    static constexpr int kTaskFlagBytes = 1000;
    static constexpr int kTaskFlagCount = kTaskFlagBytes * 8;
    static constexpr size_t kNumberHistorySize = 10;
    static constexpr int kStaminaMax = 200;

    struct Mark {
        int32_t id = 0;
        int32_t x = 0;
        int32_t y = 0;
    };
    struct TextEntry {
        char key[6] = {};
        char text[60] = {};
    };

    // What an attribute record asks of others than this record: the game window
    // and other windows hook in here (each may be left empty).
    struct Hooks {
        std::function<void()> title_changed;                  // codes 4, 160: rebuild the window title
        std::function<void()> talents_changed;                // codes 10..14, 43, 162, 164: refresh pending points
        std::function<void()> task_marks_changed;             // codes 33, 44: recompute NPC task marks
        std::function<void(int32_t cash)> cash_changed;       // code 70: the shop's goods list
        std::function<void(int hidden_mode)> hidden_changed;  // code 241: hero and skill cooldown
        // True while the player's figure is dead (code 20 is ignored then).
        std::function<bool()> hero_dead;
    };

    RoleAttr() = default;
    // Stores the reset values and empties the number history; fields marked
    // "kept" in the declarations survive (the next login overwrites them).
    void Reset();
    // Drops the remembered number history; called before the record is freed.
    void ClearNumberHistory();
    // Applies the companion (pet) list record of message 44, given from its
    // byte 2 (sub-kind, pet id, data): up to 4 entries (control/Companions.cpp).
    void UpdatePet(RecordView record);
    // Sets the text of a keyed text entry (the key at most 5 bytes, the text at
    // most 59, already converted for display); nothing once 30 are held.
    void SetTextEntry(const char* key, const char* text);
    // Removes the first entry with the key: 0, or the count when none has it.
    int RemoveTextEntry(const char* key);

    // Entry 0..3 holding the pet `petId`; the search stops at the first empty
    // entry, so -1 also when the pet lies after a gap.
    int FindPet(int32_t petId) const;
    // A number typed in the number dialog: moved to the back, the oldest dropped
    // beyond ten.
    void RememberNumber(int32_t number);
    const std::deque<int32_t>& NumberHistory() const { return number_history; }

    // Task flag n (0..7999); numbers outside that range read false and are
    // never written.
    bool TaskFlag(int64_t n) const;
    void SetTaskFlag(int64_t n, bool on);

    // Role attribute record (type 61, short form): the codes this record holds.
    // Returns false for a code it does not handle or a record too short for the
    // code's fields (the record is then left to others or dropped).
    bool ApplyAttribute(RecordView rec);

    Hooks hooks;

    // --- identity ---
    int32_t role_number = 0;  // the role's id; attribute 160 (shown in the window title)
    char name[20] = {};
    char alt_text[20] = {};
    char map_name[20] = {};  // kept
    char country[20] = {};
    char sect[40] = {};
    char org_name[40] = {};
    char profession[20] = {};
    char profile_text[200] = {};
    int32_t sex = 0;  // kept

    // --- pets and marks ---
    int32_t pets[kPetSlots][kPetInts] = {};
    int32_t selected_pet = -1;
    int32_t pet_count = 0;
    int32_t sheet_pet = -1;
    Mark team_marks[kTeamMarks] = {};
    char title[20] = {};
    uint8_t org_rank = 0;  // kept; rank in the organisation
    int32_t whisper_id = 0;
    char whisper_name[20] = {};
    TextEntry text_entries[kTextEntries] = {};
    int32_t text_entry_count = 0;
    Mark focus_mark = {};
    Mark marks_a[kMarkListSize] = {};
    Mark marks_b[kMarkListSize] = {};

    // --- attributes ---
    int32_t constitution_talent = 0, spirit_talent = 0, strength_talent = 0, endurance_talent = 0, agility_talent = 0;
    int32_t hp = 0, max_hp = 0, mp = 0, max_mp = 0;
    int32_t attack_min = 0, defence_min = 0, dodge = 0, magic_attack_min = 0, magic_defence_min = 0;
    int32_t attack_max = 0, defence_max = 0, magic_attack_max = 0, magic_defence_max = 0;
    int32_t vigour = 0, max_vigour = 0;  // kept
    int32_t pk_value = 0;
    int32_t benevolence = 0, justice = 0, loyalty = 0, honesty = 0, courage = 0, wisdom = 0, prestige = 0,
            contribution = 0;
    int32_t profession_level = 0, profession_exp = 0;  // kept
    int32_t vip_level = 0;
    int32_t attribute_points = 0;
    int32_t exp = 0;
    int32_t potential = 0;
    int32_t cash = 0;     // kept
    int32_t stamina = 0;  // kept; 0..200, a received byte above 200 is stored minus 256
    int32_t deposit = 0;
    int32_t level = 0;
    int32_t merit = 0;
    int32_t rate_hundredths = 0;  // kept
    int32_t sheet_value = 0;
    int32_t next_level_exp = 1;  // never 0: the experience bar divides by it
    int64_t exp_total = 0;       // kept
    int32_t exp_gain_flag = 0, exp_gain = 0;
    int32_t level_up_flag = 0;
    int32_t troop_type = 0;  // the other troop values are kept
    int32_t troop_strength = 0, equipment_degree = 0, training_degree = 0, morale = 0, action_points = 0;

    // --- player-control state ---
    int map_id = 0;
    int32_t target_id = 0;
    int32_t target_set = 0;  // kept
    int32_t action_target_id = 0;
    Person* target_person = nullptr;
    int32_t goal_x = 0, goal_y = 0;
    int32_t keep_moving = 0;
    int32_t pending_id = 0, pending_x = 0, pending_y = 0;
    int32_t hidden_mode = 2;
    uint8_t stall_open = 0;
    uint8_t action_pending = 0;
    uint8_t in_instance = 0;
    uint8_t attack_on_click = 0;  // attribute 145: choosing a target attacks it at once
    int32_t skill_group_flags = 0;
    int32_t step_state[5] = {};
    uint8_t held_status_count = 0;
    int32_t vip_flag = 0;
    // Set by the player-state records.
    uint8_t target_on = 0;
    int32_t follow_id = 0;
    char group_name[40] = {};  // "－－" or empty = none
    uint8_t aux_flag = 0;
    int32_t status_mark_icon = -1;
    int32_t aux_value = 0;
    Mark single_mark;
    int32_t held_status = -1;
    uint8_t walk_mirrored = 0;  // attribute 242: clicked walk goals mirrored through the hero
    uint8_t team_leader = 0;
    // The last walk line and where the hero stood when it was sent.
    uint8_t walk_pending = 0;
    int walk_ring_index = 0;
    int walk_start_x = 0;
    int walk_start_y = 0;

    // --- task flags and history ---
    // Quest flags: flag n is bit n % 8 of byte n / 8.
    uint8_t task_flags[kTaskFlagBytes] = {};
    std::deque<int32_t> number_history;  // oldest first

private:
    bool ApplyStateCode(RecordView rec);
    void ApplyPoints(uint8_t code, int32_t value);
    bool ApplyInit(RecordView rec);
    void ApplyInitIdentity(RecordView rec);
    void ApplyInitTalents(RecordView rec);
    void ApplyInitCombat(RecordView rec);
    void ApplyInitExperience(RecordView rec);
    void ApplyInitMorals(RecordView rec);
    void SetExp(int32_t v);
    void SetLevel(int32_t v);
    void SetStamina(uint8_t b);
};

extern RoleAttr* g_roleAttr;
