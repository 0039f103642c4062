#include "control/AutoFight.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/Walking.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/WorldMap.h"

AutoHunt g_autoHunt;

// ---- the auto-hunt ----

namespace {

bool InRanges(int id, const int (*ranges)[2], size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (id >= ranges[i][0] && id <= ranges[i][1]) return true;
    return false;
}

bool Passed(const AutoHunt::Stamp& s, uint32_t now) { return !s.set || TimeDiff(now, s.at) > 0; }
void SetStamp(AutoHunt::Stamp& s, uint32_t at) {
    s.set = true;
    s.at = at;
}

bool Alive(const Person* p) { return p && !p->if_die && p->id > 0; }

int CellDistance(int a, int b) { return std::abs(a - b); }

GameMap* Map() { return g_personScene.map; }

}  // namespace

bool AutoHunt::IsReachSkill(int id) {
    static constexpr int kRanges[][2] = {{2110, 2114}, {2116, 2116}, {2119, 2119}, {2123, 2123}, {2210, 2213},
                                         {2215, 2215}, {2310, 2316}, {2410, 2412}, {2414, 2414}, {2416, 2416},
                                         {2510, 2510}, {2512, 2517}, {2612, 2618}, {2711, 2711}, {2811, 2811},
                                         {2813, 2813}, {4231, 4237}};
    return InRanges(id, kRanges, std::size(kRanges));
}

bool AutoHunt::IsMeleeSkill(int id) {
    static constexpr int kRanges[][2] = {{2110, 2114}, {2116, 2116}, {2119, 2119}, {2123, 2123},
                                         {2210, 2213}, {2215, 2215}, {2410, 2412}, {2414, 2414},
                                         {2416, 2416}, {2510, 2510}, {2512, 2516}};
    return InRanges(id, kRanges, std::size(kRanges));
}

bool AutoHunt::On() const { return g_game && g_game->windows && g_game->windows->screen.autohunt_on; }

void AutoHunt::SetOn(bool on) {
    if (!g_game || !g_game->windows) return;
    g_game->windows->screen.autohunt_on = on ? 1 : 0;
    if (on) g_game->windows->screen.overload_count = 0;
}

void AutoHunt::Reset() {
    next_action = target_drop = cast_time = pickup_time = wander_time = target_since = step_time = Stamp{};
    last_target = nullptr;
    route_target = nullptr;
    route_target_id = 0;
}

int AutoHunt::KeySlot() const {
    const int page = g_game ? g_game->bound_number : 0;
    return 10 * (page < 0 || page >= WinGame::kHotkeyPages ? 0 : page);
}

bool AutoHunt::SlotSkill(HuntSkill* skill) const {
    if (hooks.slot_skill) return hooks.slot_skill(KeySlot(), skill);
    MenuSkill* skills = g_game && g_game->windows ? g_game->windows->skill.get() : nullptr;
    if (!skills) return false;
    const MenuSkill::KeySlot& k = skills->key_slots[KeySlot()];
    skill->id = k.id;
    skill->pos = k.pos;
    // The level of the skill the slot names (0 for an item or action slot).
    const MenuSkill::SkillEntry* entry = k.HasItem() ? nullptr : skills->KeySlotSkill(skills->key_slots[KeySlot()]);
    skill->level = entry ? entry->level : 0;
    return true;
}

Person* AutoHunt::Selected() const {
    if (hooks.selected) return hooks.selected();
    // A pool entry that now holds another actor is no target any more (a dead
    // one still is: the hunt waits for it to fall).
    Person* p = g_selectedPerson;
    return p && g_selectedId > 0 && p->id == g_selectedId ? p : nullptr;
}

void AutoHunt::Select(Person* p) {
    if (hooks.select) {
        hooks.select(p);
        return;
    }
    g_selectedPerson = g_targetPerson = p;
    g_selectedId = g_targetId = p ? p->id : -1;
}

void AutoHunt::SetPendingAttack(Person* p) {
    if (hooks.set_pending_attack) {
        hooks.set_pending_attack(p);
        return;
    }
    // The walk driver approaches and strikes; the walker keeps a held button
    // from walking elsewhere meanwhile.
    g_walkDriver.attack_on = p ? 1 : 0;
    g_walkDriver.attack_stage = 0;
    g_walkDriver.follow_id = p ? p->id : 0;
    g_walkDriver.follow_person = p;
    g_walker.attack_target_id = p ? p->id : 0;
}

void AutoHunt::Send(const char* text) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s\r\n", text);
    if (hooks.send_line)
        hooks.send_line(line, n);
    else
        SendLine(line, n);
}

bool AutoHunt::SearchPending() const { return hooks.search_pending && hooks.search_pending(); }
bool AutoHunt::RouteSet() const { return hooks.route_set && hooks.route_set(); }

void AutoHunt::StartRoute(int x, int y) {
    if (hooks.start_route)
        hooks.start_route(x, y);
    else if (WorldMap* m = g_game && g_game->windows ? g_game->windows->world_map.get() : nullptr)
        m->StartRoute(g_roleAttr ? g_roleAttr->map_id : -1, x, y);  // far goals go by the coarse route
    else
        g_walker.WalkToCell(x, y);
}

void AutoHunt::RouteTo(Person& target) {
    if (&target == route_target && target.id == route_target_id) return;
    if (SearchPending()) return;
    if (hooks.refresh_current_map) hooks.refresh_current_map();
    StartRoute(target.x, target.y);
    route_target = &target;
    route_target_id = target.id;
}

int AutoHunt::RandomBit() { return (hooks.random_bit ? hooks.random_bit() : Rand()) & 1; }

bool AutoHunt::TargetInReach(const Person& hero) {
    HuntSkill skill;
    if (!SlotSkill(&skill) || skill.id <= 0 || skill.pos <= 0) return false;
    const Person* t = Selected();
    if (!t || !IsReachSkill(skill.id)) return false;
    if (skill.level == kLongReachLevel)
        return CellDistance(t->x, hero.x) <= kLongReach && CellDistance(t->y, hero.y) <= kLongReach;
    return CellDistance(t->end_x, hero.end_x) < 2 && CellDistance(t->end_y, hero.end_y) < 2;
}

Person* AutoHunt::ChooseHuntTarget(Person& hero) {
    Person* nearest = nullptr;
    Person* last = nullptr;
    int best = kNearTarget;
    for (Person* p : g_persons) {
        if (!p || p->if_die || p->id <= 0 || !IsAttackTarget(p) || p->hidden1 || p->hidden2) continue;
        if (p->is_player != 0 || p->iFlag != 2 || (p->cType != 130 && p->cType != 131)) continue;
        last = p;
        const int d = CellDistance(p->x, hero.x) + CellDistance(p->y, hero.y);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    Person* target = nearest ? nearest : last;
    if (!target) return nullptr;
    Select(target);
    HuntSkill skill;
    const bool melee = SlotSkill(&skill) && IsMeleeSkill(skill.id);
    if (melee || !TargetInReach(hero)) SetPendingAttack(target);
    return target;
}

void AutoHunt::ChooseAndNote(Person& hero, uint32_t now) {
    ChooseHuntTarget(hero);
    Person* t = Selected();
    if (t && t != last_target) {
        last_target = t;
        SetStamp(target_since, now);
    }
}

void AutoHunt::Wander(Person& hero, uint32_t now) {
    SetStamp(wander_time, now);
    const int x = hero.end_x + (RandomBit() ? kWanderX : -kWanderX);
    const int y = hero.end_y + (RandomBit() ? kWanderY : -kWanderY);
    ChooseHuntTarget(hero);
    if (hooks.refresh_current_map) hooks.refresh_current_map();
    if (!SearchPending()) {
        if (hooks.walk_to_point)
            hooks.walk_to_point(x, y);
        else if (WorldMap* m = g_game && g_game->windows ? g_game->windows->world_map.get() : nullptr)
            m->WalkToPoint(x, y, 0);  // far goals go by the coarse route
        else
            g_walker.WalkToCell(x, y);
    }
    SetPendingAttack(nullptr);
    Select(nullptr);
    // From the new place a target may be routed to afresh.
    route_target = nullptr;
    route_target_id = 0;
    SetStamp(next_action, now + kWanderPauseMs);
    SetStamp(target_since, now);
}

bool AutoHunt::PickUp(const Person& hero, uint32_t now) {
    const int full = g_game && g_game->windows ? g_game->windows->screen.overload_count : 0;
    GameMap* map = Map();
    if (!map || full >= kBagFullLimit || !Passed(pickup_time, now)) return false;
    for (int x = hero.x - kPickupReach; x <= hero.x + kPickupReach; ++x)
        for (int y = hero.y - kPickupReach; y <= hero.y + kPickupReach; ++y) {
            const CellList* cell = map->Cell(x, y);
            if (!cell || !cell->extra) continue;
            char text[40];
            std::snprintf(text, sizeof text, "get %d %d", x, y);
            Send(text);
            SetStamp(pickup_time, now + kPickupMs);
            return true;
        }
    return false;
}

void AutoHunt::AutoFight(Person& hero) {
    if (!On()) return;
    const uint32_t now = timeGetTime();
    // 1. The world map keeps the route the hunt walks by.
    if (g_game && g_game->windows && !g_game->windows->world_map)
        g_game->windows->world_map = std::make_unique<WorldMap>();
    g_walker.hold_walk = 0;
    // 2.
    if (next_action.set && TimeDiff(now, next_action.at) < 0) return;
    // 3. A selection is dropped every 10 s so that nearer monsters get their turn.
    if (Passed(target_drop, now)) {
        Select(nullptr);
        SetStamp(target_drop, now + kTargetDropMs);
    }
    // 4. Cast when the target is in reach.
    if (Passed(cast_time, now) && TargetInReach(hero)) {
        if (hooks.use_key_slot)
            hooks.use_key_slot(KeySlot());
        else if (g_game)
            g_game->UseKeySlot(KeySlot());
        SetStamp(cast_time, now + kCastMs);
        if (hooks.drop_route) hooks.drop_route();
        return;
    }
    // 5. Wander when the hunt got stuck on one target or found nothing for a while.
    const bool stale = target_since.set && TimeDiff(now, target_since.at) > int32_t(kStaleTargetMs);
    bool test = true;
    if ((hero.action >= 6 && hero.action <= 10) || !wander_time.set) {
        if (!stale) {
            SetStamp(wander_time, now);
            test = false;
        }
    }
    if (test && (stale || TimeDiff(now, wander_time.at) > int32_t(kWanderMs))) {
        Wander(hero, now);
        return;
    }
    // 6. Items lying close by first.
    if (PickUp(hero, now)) return;
    // 7. The target.
    Person* sel = Selected();
    if (!sel) {
        ChooseAndNote(hero, now);
    } else {
        const bool far =
            CellDistance(sel->x, hero.end_x) > kRouteReach || CellDistance(sel->y, hero.end_y) > kRouteReach;
        if (far && !RouteSet()) RouteTo(*sel);
        const bool idle = !hooks.route_idle || hooks.route_idle();
        const bool monster = Alive(sel) && sel->iFlag == 2 && sel->cType == 130;
        if (idle && g_pendingPathIndex == 0 && !monster) ChooseAndNote(hero, now);
    }
    // 8. A far target is approached by the route; a living one is left to the attack.
    sel = Selected();
    if (sel) {
        const bool far =
            CellDistance(sel->x, hero.end_x) > kRouteReach || CellDistance(sel->y, hero.end_y) > kRouteReach;
        if (!RouteSet() && far) RouteTo(*sel);
        if (Alive(sel)) return;
    }
    // 9. Nothing to fight: a random diagonal step every half second. The steps
    // keep their own time mark, so that the wander walk still comes every 20 s.
    if (TimeDiff(now, step_time.set ? step_time.at : wander_time.at) > int32_t(kStepMs) && !TargetInReach(hero)) {
        SetStamp(step_time, now);
        const int x = hero.end_x + (RandomBit() ? 1 : -1);
        const int y = hero.end_y + (RandomBit() ? 1 : -1);
        if (hooks.walk_to_cell)
            hooks.walk_to_cell(x, y);
        else
            g_walker.WalkToCell(x, y);
    }
}
