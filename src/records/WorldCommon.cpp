#include "records/WorldCommon.h"

#include <cstring>

#include "control/Walking.h"
#include "core/Config.h"
#include "engine/WPixel.h"
#include "scene/GameMap.h"
#include "scene/MapRenderThread.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"

namespace world {

Person* PersonById(int32_t id) { return Person::Find(id); }

Person* PoolPersonById(int32_t id) {
    for (Person* p : g_persons)
        if (p && p->id == id) return p;
    return nullptr;
}

Person* OtherActorById(int32_t id) {
    if (id < 0) return nullptr;
    for (Person* p : g_persons)
        if (p && p->id == id && p->iFlag == 2) return p;
    return nullptr;
}

Person* FreePoolPerson(bool anyNegative) {
    for (int i = 0; i < kPersonPoolSize; ++i) {
        Person* p = g_persons[i];
        if (!p) {
            // An empty entry is made on the way; without an owner to make it the
            // search goes on.
            if (!g_personScene.make_person) continue;
            p = g_personScene.make_person(i);
            if (!p) continue;
        }
        if (p->id == -1 || (anyNegative && p->id < 0)) {
            p->Reset();
            return p;
        }
    }
    return nullptr;
}

// The game object's map, as it sets it in the scene.
GameMap* Map() { return g_personScene.map; }

void LeaveCells(Person* p) {
    GameMap* map = Map();
    if (!p || !map) return;
    map->RemoveFromCell(p->x, p->y, p);
    map->RemoveFromCell(p->end_x, p->end_y, p);
    map->RemoveFromDrawCell(p->cur_x2, p->cur_y2, p);
}

void JoinCell(Person* p, int x, int y) {
    GameMap* map = Map();
    if (!p || !map) return;
    map->AddToCell(x, y, p, 1);
    map->AddToDrawCell(x, y, p, 1);
}

void RecentreWithRedraw(int x, int y) {
    // An origin far outside the pre-rendered ground makes the map's render
    // thread redraw its buffers.
    int saved = g_game ? g_game->ground_origin_x : 0;
    if (g_game) g_game->ground_origin_x = -1000;
    if (g_personScene.set_view_center) {
        g_personScene.set_view_center(x, y);
    } else if (GameMap* map = Map()) {
        map->view_cell_x = x;
        map->view_cell_y = y;
    }
    if (g_game) g_game->ground_origin_x = saved;
}

void GroundViewCheck(bool clearCanvas) {
    GameMap* map = Map();
    if (!g_game || !map || !map->Loaded()) return;  // no ground before a map
    const int gx = g_game->ground_origin_x, gy = g_game->ground_origin_y;
    const int vx = map->view_cell_x, vy = map->view_cell_y;
    const int a = (gx + gy - vx - vy) * 32;
    const int b = (gx - gy - vx + vy) * 16;
    // A new map leaves no usable ground (GameMap::Load): it is rendered
    // wherever the view lies.
    const bool unusable = g_game->ground && g_game->ground->Current().origin_tx == MapRenderThread::kNoGround;
    if (!unusable && -640 < a && a < -128 && -320 < b && b < -64) return;
    if (clearCanvas && g_personScene.clear_back) g_personScene.clear_back();
    g_game->ground_origin_x = vx - 10;
    g_game->ground_origin_y = vy;
    // The ground for the new view is rendered at once (a jump, a new map).
    g_game->RebuildGroundNow();
}

void OriginReset() {
    g_personScene.view_x = g_personScene.view_base_x = PersonScene::kViewCentreX;
    g_personScene.view_y = g_personScene.view_base_y = PersonScene::kViewCentreY;
    if (g_personScene.move_origin) g_personScene.move_origin(PersonScene::kViewCentreX, PersonScene::kViewCentreY);
}

void ShowGame() {
    if (g_personScene.show_game)
        g_personScene.show_game();
    else if (g_game)
        g_game->Show(true);
}

void Trace(const char* line) {
    if (g_writeLog) WriteLog(line);
}

int PerformSlot(int32_t performId) {
    if (PerformCache* cache = g_personScene.perform) return cache->GetPerformSlot(performId) & 0xFFFF;
    return performId & 0xFFFF;
}

int32_t Colour(uint16_t pixel) { return int32_t(PixelToRgb(pixel)); }

void DirectionStep(int dir, int* dx, int* dy) {
    static constexpr int kSteps[8][2] = {{1, 0}, {1, -1}, {0, -1}, {-1, -1}, {-1, 0}, {-1, 1}, {0, 1}, {1, 1}};
    *dx = *dy = 0;
    if (dir < '1' || dir > '8') return;
    *dx = kSteps[dir - '1'][0];
    *dy = kSteps[dir - '1'][1];
}

void StopFollowing(bool dropPerson) {
    g_walkDriver.follow_id = 0;
    g_walker.follow_id = 0;
    if (g_roleAttr) g_roleAttr->follow_id = 0;
    if (!dropPerson) return;
    g_walkDriver.follow_person = nullptr;
    if (g_roleAttr) g_roleAttr->target_person = nullptr;
}

void EndFollowAndAttack() {
    StopFollowing(true);
    g_walkDriver.attack_on = 0;
    if (g_roleAttr) {
        g_roleAttr->target_on = 0;
        g_roleAttr->target_id = 0;
    }
}

void DropPendingWalk() {
    std::memset(g_pendingPath, 0, sizeof g_pendingPath);
    g_pendingPathIndex = 0;
    std::memset(g_walkDriver.auto_walk_path, 0, sizeof g_walkDriver.auto_walk_path);
    g_walkDriver.auto_walk_pos = 0;
    g_personScene.auto_walk_active = g_personScene.auto_walk_pending = 0;
}

}  // namespace world

void world::HeroLookChanged() {
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (w && w->person) w->person->TakeHeroLook();
}
