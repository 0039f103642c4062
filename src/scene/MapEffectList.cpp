#include "scene/MapEffectList.h"

#include <algorithm>

#include "engine/WCanvas.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "ui/TcaAnimation.h"

MapEffectList g_mapEffects;

MapEffect& MapEffectList::Insert(const MapEffect& node) {
    auto at = std::find_if(nodes_.begin(), nodes_.end(), [&](const MapEffect& n) { return n.Key() > node.Key(); });
    return *nodes_.insert(at, node);
}

void MapEffectList::SetMapEffect(PerformCache* cache, int x, int y, int perform, int playMode, int ticks, int layer) {
    if (!cache) return;
    // The cache also answers 0 and out-of-table numbers (ids painted by other
    // means); only a real slot has an animation to show.
    const int slot = cache->GetPerformSlot(perform);
    if (slot < 1 || slot > PerformCache::kSlots) return;
    if (!cache->Animation(slot)) return;
    if (playMode == 0) {
        for (MapEffect& n : nodes_)
            if (n.cell_x == x && n.cell_y == y && n.effect_slot == slot) {
                n.play_mode = 1;
                n.tick = MapEffect::kStoppedTick;
                n.chain = 0;
            }
        return;
    }
    if (nodes_.size() >= kMaxEffects) return;
    MapEffect n;
    n.effect_slot = slot;
    n.frame_ticks = ticks;
    n.cell_x = x;
    n.cell_y = y;
    n.play_mode = playMode;
    n.draw_layer = layer;
    Insert(n);
}

void MapEffectList::AddBody(Person* body) {
    if (!body) return;
    MapEffect n;
    n.body = body;
    n.cell_x = body->x;
    n.cell_y = body->y;
    Insert(n);
}

void MapEffectList::DrawEffects(WCanvas* canvas, PerformCache* cache, int originX, int originY, int heroX, int heroY,
                                bool upper) {
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        MapEffect& n = *it;
        if (n.effect_slot == 0 || (n.draw_layer > 1) != upper) {
            ++it;
            continue;
        }
        const TcaAnimation* anim = cache ? cache->Animation(n.effect_slot) : nullptr;
        if (!anim) {
            it = nodes_.erase(it);  // nothing left to show
            continue;
        }
        // Ticks per frame come from peer records: 0 counts as 1.
        const int ticks = std::max(1, n.frame_ticks);
        const int frames = std::max<int>(1, anim->count);
        const int total = frames * ticks;
        if (n.tick >= total) n.tick = total - 1;
        if (n.tick < 0) n.tick = 0;
        if (canvas)
            if (const FrameSprite* f = anim->Frame(n.tick / ticks)) {
                canvas->SetPos(originX + 48 * (n.cell_x - heroX) + 430, originY + 32 * (heroY - n.cell_y) + 314);
                canvas->Draw(*f, 0);
            }
        if (++n.tick < total) {
            ++it;
            continue;
        }
        if (n.chain != 0 && n.chain != MapEffect::kNoChain && cache->Animation(n.chain)) {
            n.effect_slot = n.chain;
            n.tick = 0;
            n.chain = MapEffect::kNoChain;
            ++it;
        } else if (n.play_mode == 2) {
            n.tick = 0;
            ++it;
        } else {
            it = nodes_.erase(it);
        }
    }
}

void MapEffectList::DrawBodies(WCanvas* canvas, int originX, int originY, int heroX, int heroY, int32_t frameStamp,
                               const std::function<void(Person&, WCanvas*, int x, int y)>& draw) {
    for (auto it = nodes_.begin(); it != nodes_.end();) {
        MapEffect& n = *it;
        if (!n.body) {
            ++it;
            continue;
        }
        Person& p = *n.body;
        p.if_blit = frameStamp;
        if (draw) draw(p, canvas, originX + 48 * (p.x - heroX) + 430, originY + 32 * (heroY - p.y) + 302);
        const int c = ++n.tick;
        if (c >= kBodyFadeFrom && c < kBodyFrames) p.is_trans = std::max(2, 255 * (kBodyFrames - c) / 20);
        if (c >= kBodyFrames) {
            p.id = -1;
            it = nodes_.erase(it);
        } else {
            ++it;
        }
    }
}
