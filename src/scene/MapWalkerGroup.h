// MapWalkerGroup: a group of up to five local walkers of the map, wandering
// inside the group's area (a rectangle or the lozenge inscribed in it). The map
// loader fills the groups; the group owns its walkers.
#pragma once
#include <memory>

class GameMap;
class Person;

class MapWalkerGroup {
public:
    static constexpr int kMaxWalkers = 5;
    static constexpr int kTranslucentBelow = 20;
    static constexpr int kTranslucentAlpha = 100;

    MapWalkerGroup() = default;
    virtual ~MapWalkerGroup();
    MapWalkerGroup(const MapWalkerGroup&) = delete;
    MapWalkerGroup& operator=(const MapWalkerGroup&) = delete;

    // Takes each walker out of its draw cell and deletes it; count and area 0.
    void Clear();
    // Stores the corners sorted (x1 <= x2, y1 <= y2).
    void SetArea(int x1, int y1, int x2, int y2);
    // Whether the walking cell lies inside the group's area.
    bool Contains(int x, int y) const;
    // Adds a walker starting at a walking cell of the map with a model number;
    // false (nothing added) with five walkers already or a start outside the area.
    // The walker is a special model (Person with cloth 100) whose images must
    // load; models below 20 are drawn translucent.
    bool AddWalker(GameMap& map, int x, int y, int model);
    // One wandering step of every walker (Person::WanderStep), once per frame.
    void Process();

    std::unique_ptr<Person> walkers[kMaxWalkers];
    int models[kMaxWalkers] = {};  // model number of each walker
    int count = 0;
    int shape = 0;  // 0 rectangle, 1 lozenge inscribed in it
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0;

private:
    GameMap* map_ = nullptr;  // the map whose draw cells list the walkers
};
