// Person: the actor record of players, NPCs, monsters, ground items and flying
// effects. g_hero is the player's own figure; the others live in the pool
// g_persons (a null entry has never been used, an id of -1 marks a free one).
#pragma once
#include <cstdint>

constexpr int kPersonPoolSize = 400;

// One status effect on a person; its icon is a slot of the status icon table.
struct StatusEntry {
    static constexpr int kTextSize = 300;
    int32_t icon = 0;        // slot index in the status icon table
    uint8_t flag = 0;        // the record's last byte when the entry was set
    uint8_t timer_flag = 0;  // the game screen's countdown marker (own figure only)
    int32_t value = 0;       // the status value (seconds for the own figure's countdown)
    uint32_t expiry = 0;     // tick at which the countdown ends; 0 = not started
    char text[kTextSize] = {};
};

// One running magic effect of a person's magic list.
struct MagicEntry {
    int32_t magic = 0;  // perform slot; 0 = free
    int32_t frame = 0;
    int32_t mcount = 0;
    int32_t mflag = 0;
    int32_t fifth = 0;
};

class Person {
public:
    explicit Person(bool withSound = false);
    virtual ~Person();
    Person(const Person&) = delete;
    Person& operator=(const Person&) = delete;

    // Every field back to its idle state (id -1).
    void Reset();
    // Advances the person by one frame.
    void Process(int a, int b);

    int32_t id = -1;
    int32_t real_id = 0;
    int x = 0, y = 0;          // current walking cell
    int end_x = 0, end_y = 0;  // goal cell
    int cur_x = 0, cur_y = 0;
    int cur_x2 = 0, cur_y2 = 0;
    int8_t is_player = 0;  // 0 not a player, 1 other player, 2 own figure or team member
    uint8_t cType = 0;
    uint8_t iFlag = 2;     // 1 own figure, 2 other actor, 3 ground item, 4 flying effect
    uint32_t if_blit = 0;  // frame stamp
    char charname[100] = {};
    int action = 1;
    int status = 1;
    int target_id = 0;
    bool has_sound = false;

    // State the server's records set.
    static constexpr int kMaxStatus = 20;
    static constexpr int kMagicSlots = 10;
    uint8_t iBusy = 0;
    uint8_t name_colour_on = 0;
    uint32_t name_colour = 0;  // 0xRRGGBB
    int32_t vip_level = 0;
    int32_t mark_value = 0;
    StatusEntry statuses[kMaxStatus];
    int status_count = 0;
    MagicEntry magic_list[kMagicSlots];

    // The entry of a status whose icon slot holds `statusId`, or -1. `iconIds`
    // are the status ids of the icon slots, `iconCount` of them.
    int FindStatus(int32_t statusId, const int* iconIds, int iconCount) const;
    // Removes entry `index` (0..status_count-1): later entries move down and the
    // freed last entry is cleared.
    void RemoveStatus(int index);
};

extern Person* g_hero;
extern Person* g_persons[kPersonPoolSize];
