// RoleAttr: the player's main-role record, filled by the server's role-attribute
// records and read by many windows.
#pragma once
#include <cstdint>

class RoleAttr {
public:
    RoleAttr() = default;
    // Clears every field and table.
    void Reset();
    // Drops the remembered number history; called before the record is freed.
    void ClearNumberHistory();
    // Applies the companion (pet) list record: up to 4 entries.
    void UpdatePet(uint8_t* record);
    // Adds or replaces a keyed text entry (at most 30); removes one.
    void SetTextEntry(int key, const char* text);
    void RemoveTextEntry(int key);

    int32_t role_number = 0;  // set with the role's name; shown in the window title
    char role_name[32] = {};
    int map_id = 0;
    char map_name[20] = {};
    uint8_t walk_pending = 0;
    int walk_ring_index = 0;
    int walk_start_x = 0;
    int walk_start_y = 0;
    uint8_t walk_mirrored = 0;
    uint8_t attack_on_click = 0;
    uint8_t org_rank = 0;  // rank in the organisation
    int level = 0;
    // Quest flags: flag n is bit n % 8 of byte n / 8.
    static constexpr int kTaskFlagBytes = 1000;
    uint8_t task_flags[kTaskFlagBytes] = {};
};

extern RoleAttr* g_roleAttr;
