#include "scene/AmbientCreatures.h"

#include <cstdlib>

#include "platform/Random.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"

AmbientCreatures g_ambient;

bool AmbientCreatures::Distant(const Person& p) const {
    if (!g_hero) return false;
    return std::abs(p.x - g_hero->x) >= kDropDistance || std::abs(p.y - g_hero->y) >= kDropDistance;
}

Person* AmbientCreatures::Spawn(int model) {
    if (model < 0) return nullptr;
    Person* p = Person::TakeFreeSlot();
    if (!p || model < kFirstModel) return nullptr;
    p->Reset();
    p->id = 0;
    p->iFlag = 2;
    p->cloth = 100;
    p->hair = model;
    p->if_blit = g_personScene.FrameStamp();
    p->LoadImages();
    if (p->id == -1 || !p->LayerValid(0)) {
        p->id = -1;
        return nullptr;
    }
    const int hx = g_hero ? g_hero->x : 0, hy = g_hero ? g_hero->y : 0;
    const int side = Rand() % 4;
    const int r = Rand() % 20 - 10;
    switch (side) {
        case 0: p->x = hx - kSpawnDistance, p->y = hy + r; break;
        case 1: p->x = hx + kSpawnDistance, p->y = hy + r; break;
        case 2: p->y = hy - kSpawnDistance, p->x = hx + r; break;
        default: p->y = hy + kSpawnDistance, p->x = hx + r; break;
    }
    p->end_x = p->x;
    p->end_y = p->y;
    p->begin = p->end = 0;
    for (ActionEntry& e : p->ring) e = ActionEntry{};
    p->deltax = p->deltay = 0;
    p->LastDir = 0;
    p->CountDir = Rand() % 8;
    MapEffect n;
    n.body = p;
    n.cell_x = p->x;
    n.cell_y = p->y;
    list.Insert(n);
    return p;
}

void AmbientCreatures::Prune() {
    auto& nodes = list.Nodes();
    for (auto it = nodes.begin(); it != nodes.end();) {
        Person* p = it->body;
        if (p && (p->id == -1 || Distant(*p))) {
            if (count > 0) --count;
            p->id = -1;
            it = nodes.erase(it);
        } else {
            ++it;
        }
    }
}

void AmbientCreatures::Draw(WCanvas* canvas, bool upper, const std::function<void(Person&, WCanvas*)>& draw) {
    auto& nodes = list.Nodes();
    for (auto it = nodes.begin(); it != nodes.end();) {
        Person* p = it->body;
        if (!p || p->status != (upper ? 1 : 8)) {
            ++it;
            continue;
        }
        p->if_blit = g_personScene.FrameStamp();
        if (draw) draw(*p, canvas);
        if (p->id == -1 || Distant(*p)) {
            p->id = -1;
            it = nodes.erase(it);
        } else {
            ++it;
        }
    }
}

void AmbientCreatures::Reset() {
    for (MapEffect& n : list.Nodes())
        if (n.body) n.body->id = -1;
    list.Clear();
    count = 0;
}
