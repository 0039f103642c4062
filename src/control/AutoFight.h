// AutoFight: the auto-hunt (its settings window is windows/info/MenuAutoFight.h).
//
// The auto-hunt lets the game play the character while it is switched on (the
// main bar's start and stop buttons): once a frame, from the per-step driver of
// the player's walk, the tick picks up nearby items, chooses the nearest
// monster, casts the skill of the first key slot of the page shown when the
// monster is in reach, approaches far monsters and wanders when nothing is to
// be done. It only sets the pending attack, fires the key slot and asks for
// walks; attacking and walking are the game's own.
//
// Main thread only. Times are timeGetTime values compared by signed
// difference, so they survive the clock's wrap.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"
#include "windows/info/MenuAutoFight.h"

class MenuButton;
class Person;
class WCanvas;

// The auto-hunt's key slot's skill as the skill tables hold it.
struct HuntSkill {
    int32_t id = 0;     // skill id
    int32_t pos = 0;    // group index x 100 + skill index + 1
    int32_t level = 0;  // the skill's level in the first (sect) table
};

class AutoHunt {
public:
    static constexpr uint32_t kTargetDropMs = 10000;
    static constexpr uint32_t kCastMs = 1000;
    static constexpr uint32_t kPickupMs = 1000;
    static constexpr uint32_t kWanderMs = 20000;
    static constexpr uint32_t kStaleTargetMs = 40000;
    static constexpr uint32_t kWanderPauseMs = 5000;
    static constexpr uint32_t kStepMs = 500;
    static constexpr int kWanderX = 14, kWanderY = 10;
    static constexpr int kPickupReach = 3;
    static constexpr int kRouteReach = 8;
    static constexpr int kNearTarget = 100;  // cells; beyond it the last candidate is taken
    static constexpr int kBagFullLimit = 5;
    static constexpr int kLongReachLevel = 3;
    static constexpr int kLongReach = 8;

    // What the tick reaches outside: the route of the world map, the skill
    // tables and key slots, the selection, the pending attack and the walk.
    // Unset hooks fall back to the game's own where it has them (see the .cpp).
    struct Hooks {
        std::function<int(char* line, int length)> send_line;
        std::function<int()> random_bit;  // 0 or 1
        // The key slot's skill; false when there is no skill window.
        std::function<bool(int slot, HuntSkill* skill)> slot_skill;
        std::function<void(int slot)> use_key_slot;
        // The selected target (the one skills act on) and its setter.
        std::function<Person*()> selected;
        std::function<void(Person* p)> select;
        // The pending attack: approach and attack `p`; null clears it.
        std::function<void(Person* p)> set_pending_attack;
        std::function<void(int x, int y)> walk_to_cell;
        // The world map's route on the current map.
        std::function<void()> refresh_current_map;
        std::function<bool()> search_pending;
        std::function<bool()> route_set;
        // Nothing planned: no coarse path and no search result.
        std::function<bool()> route_idle;
        std::function<void(int x, int y)> start_route;
        std::function<void(int x, int y)> walk_to_point;
        std::function<void()> drop_route;
    };

    // One frame of the auto-hunt for the player's own figure (nothing while it
    // is switched off).
    void AutoFight(Person& hero);
    // Chooses the nearest monster and selects it (and makes it the pending
    // attack when it must be approached). Null, nothing changed, when none is
    // around.
    Person* ChooseHuntTarget(Person& hero);
    // True when the key slot's skill is an attack skill and the selected
    // target lies within its reach.
    bool TargetInReach(const Person& hero);

    // Switches it on or off; on empties the bag-full count.
    void SetOn(bool on);
    bool On() const;
    // Back to the start: the timers unset, no last target.
    void Reset();

    // The skill lists of the reach test and of the melee skills (tests).
    static bool IsReachSkill(int id);
    static bool IsMeleeSkill(int id);

    Hooks hooks;

    // The tick's timers; `set` false = never set.
    struct Stamp {
        bool set = false;
        uint32_t at = 0;
    };
    Stamp next_action, target_drop, cast_time, pickup_time, wander_time, target_since;
    Stamp step_time;  // the last diagonal step
    Person* last_target = nullptr;
    // The target the last route was started to: a route search runs once per
    // target, not once a frame while the target stays out of reach.
    Person* route_target = nullptr;
    int32_t route_target_id = 0;

private:
    int KeySlot() const;
    bool SlotSkill(HuntSkill* skill) const;
    Person* Selected() const;
    void Select(Person* p);
    void SetPendingAttack(Person* p);
    void Send(const char* text);
    int RandomBit();
    bool SearchPending() const;
    bool RouteSet() const;
    void StartRoute(int x, int y);
    // Starts a route to a far target unless one was started to it already.
    void RouteTo(Person& target);
    void Wander(Person& hero, uint32_t now);
    bool PickUp(const Person& hero, uint32_t now);
    void ChooseAndNote(Person& hero, uint32_t now);
};

extern AutoHunt g_autoHunt;
