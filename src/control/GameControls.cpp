#include "control/GameControls.h"

#include "control/AutoFight.h"
#include "control/ChatCommand.h"
#include "control/KeyBinding.h"
#include "control/Walking.h"
#include "scene/GameHooks.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/info/WorldMap.h"

namespace {

WorldMap* WorldMapIfMade() { return g_game && g_game->windows ? g_game->windows->world_map.get() : nullptr; }

}  // namespace

void InstallGameControls() {
    GameHooks& h = g_gameHooks;
    h.l_button_down = [](WinGame& game, WPARAM wParam, LPARAM lParam) { return game.InputLButtonDown(wParam, lParam); };
    h.mouse_move = [](WinGame& game, WPARAM wParam, LPARAM lParam) { return game.InputMouseMove(wParam, lParam); };
    // The right press: the popup menus, key slots and target locking (PopupMenus.cpp).
    h.r_button_down = [](WinGame& game, WPARAM wParam, LPARAM lParam) { return game.RightButtonDown(wParam, lParam); };
    h.key_down = [](WinGame& game, int key, LPARAM lParam) { return game.InputKeyDown(key, lParam); };
    h.pointer_at_rest = [](WinGame& game) { game.FollowRestingPointer(); };
    h.release_walk = [] {
        g_walker.ReleaseButtons();
        g_pendingPathIndex = 0;
    };
    h.build_main_bar = [](WinGame& game) { game.BuildMainBar(); };
    h.reset_main_bar = [](WinGame& game) { game.ResetMainBar(); };
    h.use_skill = [](int skill_id, int target_kind) {
        if (g_game) g_game->UseSkill(skill_id, target_kind);
    };
    // The chat line's commands, the key slots' bindings and the walking button.
    h.chat_line_entered = OnChatInputEnter;
    h.set_key_binding = SetKeyBinding;
    h.right_button_walks = [] { return g_walker.mouse_swap != 0; };
    h.walk_held = [] { return g_walker.hold_walk != 0; };
    h.end_walk_hold = [] { g_walker.hold_walk = 0; };
    // The world map's route walks with the player's walker; the auto-hunt
    // keeps its own words.
    WorldMap::RouteControls& r = WorldMap::route_controls;
    r.hero = [] { return g_walker.hero ? g_walker.hero : g_hero; };
    r.role = [] { return g_walker.role ? g_walker.role : g_roleAttr; };
    r.map = [] { return g_walker.map ? g_walker.map : g_personScene.map; };
    r.auto_hunt_on = [] { return g_autoHunt.On(); };
    r.start_route = [](WorldMap& w, int map, int x, int y) { w.StartRoute(map, x, y); };
    r.walk_to_point = [](WorldMap& w, int x, int y, int oneStep) { return w.WalkToPoint(x, y, oneStep); };
    // The world map's automatic route: planned each frame, continued after each
    // sent walk, stopped by a walk of the player's own.
    g_walkDriver.hooks.route_step = [] {
        if (WorldMap* w = WorldMapIfMade()) w->DriveRoute();
    };
    g_walker.hooks.pending_walk_sent = [] {
        if (WorldMap* w = WorldMapIfMade()) w->OnPendingWalkSent();
    };
    g_walker.hooks.stop_route = [] {
        WorldMap* w = WorldMapIfMade();
        return w && w->StopRoute();
    };
    // The auto-hunt runs once a frame from the walk driver, before its route duties.
    g_walkDriver.hooks.auto_fight = [] {
        if (g_hero) g_autoHunt.AutoFight(*g_hero);
    };
    // Its far targets go by the world map's route (the world map starts and
    // walks the route itself; see AutoHunt::StartRoute).
    AutoHunt::Hooks& hunt = g_autoHunt.hooks;
    hunt.refresh_current_map = [] {
        if (WorldMap* w = WorldMapIfMade(); w && g_roleAttr) w->SetCurrentMap(g_roleAttr->map_id);
    };
    hunt.search_pending = [] {
        const WorldMap* w = WorldMapIfMade();
        return w && w->search_pending;
    };
    hunt.route_set = [] {
        const WorldMap* w = WorldMapIfMade();
        return w && w->goal_map != -1;
    };
    hunt.route_idle = [] {
        const WorldMap* w = WorldMapIfMade();
        return !w || (!w->coarse_path[0] && !w->search_result[0]);
    };
    hunt.drop_route = [] {
        if (WorldMap* w = WorldMapIfMade()) w->ClearRoute();
    };
}

void RemoveGameControls() {
    WorldMap::route_controls = {};
    g_walkDriver.hooks.route_step = nullptr;
    g_walker.hooks.pending_walk_sent = nullptr;
    g_walker.hooks.stop_route = nullptr;
    g_walkDriver.hooks.auto_fight = nullptr;
    g_autoHunt.hooks = {};
}
