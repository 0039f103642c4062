#include "scene/FlyingEffects.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/WFile.h"
#include "scene/GameMap.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "ui/TcpSpriteSet.h"

FlyingEffects g_flyingEffects;

FlyingEffects::FlyingEffects() = default;
FlyingEffects::~FlyingEffects() = default;

void FlyingEffects::Release() {
    rush_set_.reset();
    rush_tried_ = false;
}

void FlyingEffects::UseRushSet(std::unique_ptr<TcpSpriteSet> set) { rush_set_ = std::move(set); }

void FlyingEffects::LoadRushSet() {
    if (rush_set_) return;
    const bool opened = WFile::OpenDataFile("perform/9.dat");
    auto set = std::make_unique<TcpSpriteSet>();
    if (set->Load("perform/9/9901.tcp") == 0) rush_set_ = std::move(set);
    if (opened) WFile::CloseDataFile("perform/9.dat");
}

int FlyingEffects::FlightDirection(int dx, int dy) {
    if (dx == 0) return dy > 0 ? 12 : 4;
    if (dy == 0) return dx > 0 ? 0 : 8;
    // Sector edges at 11.25, 33.75, 56.25 and 78.75 degrees, as 100 x tangent.
    struct Row {
        int low;  // the row holds q >= low
        int right, left;
    };
    static constexpr Row kRows[] = {{503, 12, 4}, {149, 13, 5}, {67, 14, 6},   {20, 15, 7},
                                    {-20, 0, 8},  {-67, 1, 9},  {-150, 2, 10}, {-503, 3, 11}};
    const int q = 100 * dy / dx;
    for (const Row& r : kRows)
        if (q >= r.low) return dx > 0 ? r.right : r.left;
    return dx > 0 ? 4 : 12;
}

Person* FlyingEffects::LaunchRush(const RushLaunch& r) {
    const int bx = r.from_x, by = r.from_y, ex = r.to_x, ey = r.to_y;
    if (bx == ex && by == ey) return nullptr;
    // Cells come from peer records: a flight longer than any map is refused
    // before its pixel distances could overflow.
    if (std::abs(int64_t(ex) - bx) > kMaxFlightCells || std::abs(int64_t(ey) - by) > kMaxFlightCells) return nullptr;
    Person* p = Person::TakeFreeSlot();
    if (!p) return nullptr;
    PersonScene& s = g_personScene;
    p->id = 0;
    p->iFlag = 4;
    p->rush_bx = bx;
    p->rush_by = by;
    p->rush_ex = ex;
    p->rush_ey = ey;
    p->iBusy = r.owner_id;
    if (r.perform == kSharedPerform) {
        p->magic[0] = kSharedSlot;
        LoadRushSet();
    } else {
        p->magic[0] = s.perform ? s.perform->GetPerformSlot(r.perform) : 0;
    }

    const int dx = 48 * (ex - bx), dy = 32 * (ey - by);
    p->LastDir = FlightDirection(dx, dy);
    p->rush_x[0] = p->rush_y[0] = 0;
    const double m = double(dx) * dx + double(dy) * dy;
    const int ux = int(std::sqrt(100.0 * dx * dx / m));
    const int uy = int(std::sqrt(100.0 * dy * dy / m));
    if (r.d == 0) {
        const int speed = r.perform == kSharedPerform ? 20 : 40;
        p->rush_index = 0;
        p->rush_dx = dx < 0 ? -(speed * ux / 10) : speed * ux / 10;
        p->rush_dy = dy > 0 ? -(speed * uy / 10) : speed * uy / 10;
    } else {
        // An arched flight: a side velocity against a constant acceleration
        // bends the path and brings it back to the line near the target.
        p->rush_index = 1;
        p->rush_dx = dx < 0 ? -(26 * ux / 10) : 26 * ux / 10;
        p->rush_dy = dy > 0 ? -(26 * uy / 10) : 26 * uy / 10;
        if (dx != 0) {
            const int d = int(std::sqrt(1827904.0 / m));
            const bool same = (dx > 0) == (dy > 0);
            p->rush_x[1] = (dy != 0 && same) ? -(26 * uy / 10) : 26 * uy / 10;
            p->rush_y[1] = -(26 * ux / 10);
            p->rush_x[2] = (dy != 0 && !same) ? -(d * uy / 10) : d * uy / 10;
            p->rush_y[2] = d * ux / 10;
        }
    }
    p->magic[1] = r.perform2;
    p->magic_layer[1] = r.a;
    p->mcount[1] = r.b;
    p->mflag[1] = r.c;
    const int drawY = (r.perform == kSharedPerform && ey <= by) ? by - 5 : by;
    if (s.map) s.map->AddToDrawCell(bx, drawY, p, 1);
    return p;
}
