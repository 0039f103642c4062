// Person: the motion of objects that are not walked by the action ring:
// flying effects, special models of the pool and the map's local walkers.
#include <algorithm>
#include <cstdlib>

#include "core/GameFormula.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/FlyingEffects.h"
#include "scene/GameMap.h"
#include "scene/MapEffectList.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/SpriteSetCache.h"
#include "scene/WalkDriver.h"
#include "ui/TcpSpriteSet.h"

namespace {

constexpr int kVectors[16][2] = {{-48, 0},  {-48, -16}, {-48, -32}, {-24, -32}, {0, -32}, {24, -32},
                                 {48, -32}, {48, -16},  {48, 0},    {48, 16},   {48, 32}, {24, 32},
                                 {0, 32},   {-24, 32},  {-48, 32},  {-48, 16}};

// A walker's facing f moves along vector (f + 6) mod 16.
int WalkerVector(int facing) { return ((facing + 6) % 16 + 16) % 16; }

}  // namespace

void Person::DriftVector(int v, int* dx, int* dy) {
    const bool inside = v >= 0 && v < 16;
    *dx = inside ? kVectors[v][0] : 0;
    *dy = inside ? kVectors[v][1] : 0;
}

void Person::CarryOffset(int* cellX, int* cellY, int* ox, int* oy) {
    // A vector of -48 pixels is one cell toward larger x, -32 one toward smaller y.
    *cellX += *ox / -48;
    *cellY += *oy / 32;
    *ox %= 48;
    *oy %= 32;
}

void Person::FlyStep() {
    if (rush_index == 1) {
        rush_dx += rush_x[2];
        rush_dy += rush_y[2];
        rush_x[0] += rush_x[1] + rush_dx;
        rush_y[0] += rush_y[1] + rush_dy;
    } else {
        rush_x[0] += rush_dx;
        rush_y[0] += rush_dy;
    }
    if (magic[0] == FlyingEffects::kSharedSlot) {
        cur_frame = std::max(0, cur_frame + 1);
        const TcpSpriteSet* set = g_flyingEffects.RushSet();
        cur_frame = std::min(cur_frame, set ? std::max(0, set->frames_per_dir - 1) : 0);
    }
    const int X = std::abs(48 * (rush_ex - rush_bx)), Y = std::abs(32 * (rush_ey - rush_by));
    bool arrived;
    if (rush_ex == rush_bx)
        arrived = std::abs(rush_y[0]) >= Y;
    else if (rush_ey == rush_by)
        arrived = std::abs(rush_x[0]) >= X;
    else
        arrived = std::abs(rush_x[0]) >= X || std::abs(rush_y[0]) >= Y;
    if (!arrived) return;
    PersonScene& s = g_personScene;
    if (s.map) s.map->RemoveFromDrawCell(cur_x2, cur_y2, this);
    g_mapEffects.SetMapEffect(s.perform, rush_ex, rush_ey, magic[1], magic_layer[1], mcount[1], mflag[1]);
    id = -1;
}

void Person::StepSpecialModel(WCanvas*) {
    if (iFlag >= 3 || cloth != 100 || hair < 50) return;
    PersonScene& s = g_personScene;
    const int fb = frame_base;
    const int fc = std::max(1, framecount);
    bool stale = false;
    for (int i = 0; i < kLayers; ++i)
        if (counts[i] > 0 && !LayerValid(i)) stale = true;
    if (stale) {
        LoadImages();
    } else {
        for (int i = 0; i < kLayers; ++i)
            if (counts[i] > 0) g_spriteSetCache.At(tcp_slot[i]).last_use = if_blit;
    }

    if (hair >= 70) {
        if (CountChar > maxframe * framecount + 95 * fb) {
            CountChar = 0;
            SRand(timeGetTime());
            const int base = g_hero ? g_hero->x : x;
            x = base + Rand() % 20 - 10;
            LastDir = 0;
            status = 8;
            SetFrameTiming();
        } else {
            CountChar += s.speed_factor * fb;
        }
        if (CountChar > maxframe * framecount - fb) status = 1;
    } else {
        CountChar += fb * s.speed_factor;
        cur_frame = CountChar / fc;
        int X, Y;
        DriftVector(CountDir, &X, &Y);
        const int m = std::max(1, maxframe);
        if (cur_frame < maxframe) {
            deltax = cur_x + X * cur_frame / m;
            deltay = cur_y + Y * cur_frame / m;
        } else {
            CountChar = cur_frame = 0;
            int ox = cur_x + X, oy = cur_y + Y;
            CarryOffset(&x, &y, &ox, &oy);
            cur_x = deltax = ox;
            cur_y = deltay = oy;
            if ((hair == 50 || hair == 51) && maxdir > 0) {
                SRand(timeGetTime());
                if (Rand() % 2 == 1) {
                    if (Rand() % 2 == 0)
                        CountDir = CountDir + 1 >= maxdir ? 0 : CountDir + 1;
                    else
                        CountDir = CountDir - 1 < 0 ? maxdir - 1 : CountDir - 1;
                }
            }
        }
    }
    if (maxdir > 0) cur_dir = std::min(((CountDir >= 0 ? CountDir : LastDir) + 10) % maxdir, maxdir - 1);
    cur_frame = std::min(CountChar / std::max(1, framecount), std::max(0, maxframe - 1));
    alpha = -1;
}

bool Person::InWalkArea(int cellX, int cellY) const {
    return PointInArea(cellX, cellY, rush_index, rush_bx, rush_by, rush_ex, rush_ey);
}

void Person::WanderStep() {
    if (iFlag == 3 || iFlag == 4) return;
    PersonScene& s = g_personScene;
    if_blit = s.FrameStamp();
    bool stale = false;
    for (int i = 0; i < kLayers; ++i)
        if (counts[i] > 0 && !LayerValid(i)) stale = true;
    if (stale) {
        LoadImages();
    } else {
        for (int i = 0; i < kLayers; ++i)
            if (counts[i] > 0) g_spriteSetCache.At(tcp_slot[i]).last_use = if_blit;
    }

    CountChar += 10;
    const int a = CountChar / std::max(1, framecount);
    if (a != cur_frame) changed = 1;
    cur_frame = a;
    int X, Y;
    DriftVector(WalkerVector(cur_dir), &X, &Y);
    if (a < maxframe) {
        deltax = X * a / maxframe + rush_dx;
        deltay = Y * a / maxframe + rush_dy;
        return;
    }
    CountChar = cur_frame = 0;
    rush_dx += X;
    rush_dy += Y;
    CarryOffset(&x, &y, &rush_dx, &rush_dy);
    deltax = rush_dx;
    deltay = rush_dy;
    if (s.map) {
        s.map->RemoveFromDrawCell(cur_x2, cur_y2, this);
        s.map->AddToDrawCell(x, y, this, 1);
    }

    // The facings whose vectors lead into each neighbour, neighbour by neighbour.
    struct Neighbour {
        int dx, dy;
        int first, n;
    };
    static constexpr Neighbour kNeighbours[] = {{1, 0, 9, 3},  {1, -1, 12, 1}, {0, -1, 13, 3}, {-1, -1, 0, 1},
                                                {-1, 0, 1, 3}, {-1, 1, 4, 1},  {0, 1, 5, 3},   {1, 1, 8, 1}};
    int best = 100, nearest = -1, tie = -1, straight = -1;
    for (const Neighbour& nb : kNeighbours) {
        if (!InWalkArea(x + nb.dx, y + nb.dy)) continue;
        for (int c = nb.first; c < nb.first + nb.n; ++c) {
            if (c == cur_dir) {
                straight = c;
                continue;
            }
            int d = std::abs(c - cur_dir);
            if (d > 8) d = 16 - d;
            if (d == best) {
                tie = c;
            } else if (d < best) {
                nearest = c;
                tie = -1;
                best = d;
            }
        }
    }
    int choices[3], k = 0;
    for (int c : {nearest, tie, straight})
        if (c >= 0) choices[k++] = c;
    if (k > 0) cur_dir = choices[Rand() % k];
    if (maxdir > 0) cur_dir = std::clamp(cur_dir, 0, maxdir - 1);
}

void Person::DriveHero(WCanvas* canvas) {
    if (id > 0) g_walkDriver.Drive(*this, canvas);
}
