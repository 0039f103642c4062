// Person: the actor record of players, NPCs, monsters, ground items and flying
// effects. g_hero is the player's own figure; the others live in the pool
// g_persons (a null entry has never been used, an id of -1 marks a free one).
#pragma once
#include <cstdint>

constexpr int kPersonPoolSize = 400;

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
    int8_t is_player = 0;      // 0 not a player, 1 other player, 2 own figure or team member
    uint8_t cType = 0;
    uint8_t iFlag = 2;         // 1 own figure, 2 other actor, 3 ground item, 4 flying effect
    uint32_t if_blit = 0;      // frame stamp
    char charname[100] = {};
    int action = 1;
    int status = 1;
    int target_id = 0;
    bool has_sound = false;
};

extern Person* g_hero;
extern Person* g_persons[kPersonPoolSize];
