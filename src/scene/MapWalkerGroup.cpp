#include "scene/MapWalkerGroup.h"

#include <algorithm>

#include "core/GameFormula.h"
#include "platform/Random.h"
#include "scene/GameMap.h"
#include "scene/Person.h"

MapWalkerGroup::~MapWalkerGroup() { Clear(); }

void MapWalkerGroup::Clear() {
    for (int i = 0; i < kMaxWalkers; ++i) {
        if (walkers[i] && map_) map_->RemoveFromDrawCell(walkers[i]->cur_x2, walkers[i]->cur_y2, walkers[i].get());
        walkers[i].reset();
        models[i] = 0;
    }
    count = 0;
    x1 = y1 = x2 = y2 = 0;
}

void MapWalkerGroup::SetArea(int ax, int ay, int bx, int by) {
    x1 = std::min(ax, bx);
    x2 = std::max(ax, bx);
    y1 = std::min(ay, by);
    y2 = std::max(ay, by);
}

bool MapWalkerGroup::Contains(int x, int y) const { return PointInArea(x, y, shape, x1, y1, x2, y2); }

bool MapWalkerGroup::AddWalker(GameMap& map, int x, int y, int model) {
    if (count >= kMaxWalkers || !Contains(x, y)) return false;
    auto walker = std::make_unique<Person>(false);
    walker->Reset();
    walker->id = 0;
    walker->cloth = 100;  // a special model: its number is kept in hair
    walker->hair = model;
    walker->LoadImages();
    if (walker->id == -1) return false;
    walker->x = x;
    walker->y = y;
    if (model < kTranslucentBelow) walker->alpha = kTranslucentAlpha;
    // The wandering area travels with the walker (Person::InWalkArea).
    walker->rush_index = shape;
    walker->rush_bx = x1;
    walker->rush_by = y1;
    walker->rush_ex = x2;
    walker->rush_ey = y2;
    walker->rush_dx = walker->rush_dy = 0;
    walker->cur_dir = walker->maxdir > 0 ? Rand() % walker->maxdir : 0;
    walker->CountChar = 0;
    map_ = &map;
    map.AddToDrawCell(x, y, walker.get(), 1);
    models[count] = model;
    walkers[count] = std::move(walker);
    ++count;
    return true;
}

void MapWalkerGroup::Process() {
    for (int i = 0; i < count; ++i)
        if (walkers[i]) walkers[i]->WanderStep();
}
