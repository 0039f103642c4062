// AmbientCreatures: special models (birds, falling leaves...) spawned around the
// player on maps that list ambient creature numbers, and dropped once the player
// has moved 30 cells away. They are pool Persons (cloth 100) kept in their own
// list, not in any draw cell; the game screen frame moves and draws them.
#pragma once
#include <cstdint>
#include <functional>

#include "scene/MapEffectList.h"

class Person;
class WCanvas;

class AmbientCreatures {
public:
    static constexpr int kSpawnDistance = 13;
    static constexpr int kDropDistance = 30;
    static constexpr int kFirstModel = 50;

    AmbientCreatures() = default;
    virtual ~AmbientCreatures() = default;
    AmbientCreatures(const AmbientCreatures&) = delete;
    AmbientCreatures& operator=(const AmbientCreatures&) = delete;

    // Creates creature `model` 13 cells from the hero on a random side; returns
    // it, or null (negative or too small a number, full pool, images missing).
    Person* Spawn(int model);
    // Drops the creatures that are freed or 30 or more cells from the hero on
    // either axis (each lowers the running count).
    void Prune();
    // Draws the creatures of one layer (`upper`: those with status 1, else the
    // falling ones, status 8) with `draw`, then drops the freed or distant ones
    // without changing the count.
    void Draw(WCanvas* canvas, bool upper, const std::function<void(Person&, WCanvas*)>& draw);
    // Frees every creature and empties the list; the count returns to 0.
    void Reset();

    MapEffectList list;
    int32_t count = 0;  // creatures counted as running (the frame spawns below 4)

private:
    bool Distant(const Person& p) const;
};

extern AmbientCreatures g_ambient;
