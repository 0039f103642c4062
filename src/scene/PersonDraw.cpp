// Drawing of one actor onto the scene canvas: ground items with their sparkle,
// flying effects, and figures with their labels, effects, body, shadow and
// rings. The canvas composes front to back, so each sequence starts with what
// lies on top.
#include <algorithm>

#include "engine/WCanvas.h"
#include "platform/Random.h"
#include "scene/CharOrderTable.h"
#include "scene/FlyingEffects.h"
#include "scene/ItemIcons.h"
#include "scene/PerformCache.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "ui/TcaAnimation.h"
#include "ui/TcbImage.h"
#include "ui/TcpSpriteSet.h"

const TcaAnimation* SlotAnimation(int slot) {
    const PerformCache* cache = g_personScene.perform;
    const TcaAnimation* a = cache && slot >= 1 && slot <= PerformCache::kSlots ? cache->Animation(slot) : nullptr;
    return AnimFrames(a) > 0 ? a : nullptr;
}

namespace {

constexpr int kSparkleEnd = 512;
constexpr int kTransIconAlpha = 191;
constexpr int kHiddenAlpha = 150;
constexpr int kRingAlpha = 150;
constexpr int kLabelAges = 100;

enum class BodyMode { kPalette, kAlpha };

// Tick counters divided by ticks per frame; a count of 0 from a record counts as 1.
int FrameOf(int tick, int perFrame) { return tick / std::max(perFrame, 1); }

// The frame rule of an animated piece: raise when it shows a new frame, when
// the whole scene repaints or after a step; lower otherwise.
bool FrameRule(WCanvas& c, const Person& p, int v, int r) {
    if (v != r || g_personScene.redraw || p.moved) {
        RaiseChange(c);
        return true;
    }
    LowerChange(c);
    return false;
}

int HeroX(const Person& p) { return g_hero ? g_hero->x : p.x; }
int HeroY(const Person& p) { return g_hero ? g_hero->y : p.y; }

// Every layer of the body in layer order with frame (cur_dir, frame).
void DrawLayers(WCanvas& c, const Person& p, int x, int y, int frame, BodyMode mode, int alpha, bool skipLast) {
    for (int e = 0; e < Person::kLayers; ++e) {
        const int L = p.order[e];
        if (L < 0 || L >= Person::kLayers || p.counts[L] == 0) continue;
        if (skipLast && L == Person::kLayers - 1) continue;
        const TcpSpriteSet* set = p.LayerSet(L);
        if (!set || !set->frames) continue;
        const WSprite* f = set->Frame(p.cur_dir, frame);
        if (mode == BodyMode::kPalette)
            DrawSpritePalette(c, f, x, y, p.palette[L]);
        else
            DrawSpriteAlpha(c, f, x, y, alpha);
    }
}

void DrawItem(WCanvas& c, Person& p) {
    const PersonScene& s = g_personScene;
    const PersonPaint& pp = g_personPaint;
    const int x = 48 * (p.x - HeroX(p)) + s.view_base_x + 430;
    const int y = 32 * (HeroY(p) - p.y) + s.view_base_y + 302;
    const int F = AnimFrames(pp.sparkle[0].get());
    if (p.sparkle_tick < 4 * F) {
        RaiseChange(c);
        DrawSprite(c, AnimFrame(pp.sparkle[1].get(), p.sparkle_tick / 4), x, y);
        DrawSprite(c, AnimFrame(pp.sparkle[0].get(), p.sparkle_tick / 4), x, y);
        LowerChange(c);
    }
    if (++p.sparkle_tick >= kSparkleEnd) {
        if (Rand() % 2 == 0)
            p.sparkle_tick = 0;
        else
            p.sparkle_tick = 4 * (F + 8 * (Rand() % 10));
    }
    // Icon numbers come from other players' records: outside the table the
    // fallback icon stands in.
    const WSprite* icon = Picture(FindItemIcon(p.item_icon));
    if (p.is_trans >= 1)
        DrawSpriteAlpha(c, icon, x, y, kTransIconAlpha);
    else
        DrawSprite(c, icon, x, y);
}

void DrawFlying(WCanvas& c, Person& p) {
    const PersonScene& s = g_personScene;
    RaiseChange(c);
    const int x = 48 * (p.rush_bx - HeroX(p)) + p.rush_x[0] + s.view_base_x + 430;
    const int y = 32 * (HeroY(p) - p.rush_by) + p.rush_y[0] + s.view_base_y + 270;
    const TcpSpriteSet* set = g_flyingEffects.RushSet();
    if (p.magic[0] == -2) {
        if (set && set->frames && set->dirs > 0 && set->frames_per_dir > 0) {
            p.LastDir = std::clamp<int32_t>(p.LastDir, 0, set->dirs - 1);
            p.cur_frame = std::clamp<int32_t>(p.cur_frame, 0, set->frames_per_dir - 1);
            DrawSprite(c, set->Frame(p.LastDir, p.cur_frame), x, y);
        }
    } else if (p.LastDir >= 0 && p.LastDir <= 15) {
        // For these effects LastDir carries the frame number.
        DrawSprite(c, AnimFrame(SlotAnimation(p.magic[0]), p.LastDir), x, y);
    }
    LowerChange(c);
}

void DrawRush(WCanvas& c, Person& p, int sx, int sy) {
    const PersonScene& s = g_personScene;
    p.DrawOverhead(&c);
    RaiseChange(c);
    const int hx = HeroX(p), hy = HeroY(p);
    const int copies = std::clamp<int32_t>(p.rush_index, 0, Person::kTrailCopies);
    // The trail fades in the per-frame processing, also while the actor is not drawn.
    for (int k = copies - 1; k >= 0; --k) {
        const int x = 48 * (p.rush_bx - hx) + p.rush_x[k] + s.view_x + 430;
        const int y = 32 * (hy - p.rush_by) + s.view_y - p.rush_y[k] + 302;
        DrawLayers(c, p, x, y, p.rush_frame[k], BodyMode::kAlpha, p.rush_alpha[k], true);
    }
    p.cur_frame = std::clamp<int32_t>(p.cur_frame, 0, std::max(p.maxframe, 1) - 1);
    DrawLayers(c, p, sx + p.rush_dx, sy - p.rush_dy, p.cur_frame, BodyMode::kPalette, 0, false);
}

void DrawAfterImage(WCanvas& c, Person& p, int sx, int sy) {
    const PersonScene& s = g_personScene;
    DrawLayers(c, p, sx, sy, p.cur_frame, BodyMode::kAlpha, p.alpha, false);
    if ((p.deltax == 0 && p.deltay == 0) || p.CountChar < 5 * (p.framecount + p.frame_base)) return;
    const int baseX = 48 * (p.x - HeroX(p)) + s.view_base_x + 430;
    const int baseY = 32 * (HeroY(p) - p.y) + s.view_base_y + 302;
    const int D = 16 * p.frame_base;
    const int t = p.CountChar - 5 * p.framecount - p.frame_step * p.frame_base;
    const int frame = p.frame_step / std::max(p.framecount, 1) + 5;
    for (int j = 1; j <= 3; ++j) {
        const int a = p.alpha - 20 * j;
        if (a <= 0) continue;
        int x, y;
        if (D > 0 && t < D) {
            const int u = t - j * p.frame_base;
            x = baseX + 48 * (p.end_x - p.x) * u / D;
            y = baseY + 32 * (p.y - p.end_y) * u / D;
        } else {
            x = baseX + 48 * (p.end_x - p.x) * (16 - j) / 16;
            y = baseY + 32 * (p.y - p.end_y) * (16 - j) / 16;
        }
        DrawLayers(c, p, x, y, frame, BodyMode::kAlpha, a, false);
    }
}

// Gain numbers, level-up and dodge labels over the figure.
void DrawLabels(WCanvas& c, Person& p, int sx, int sy) {
    PersonPaint& pp = g_personPaint;
    RoleAttr* role = g_roleAttr;
    if (p.iFlag == 1 && role && role->exp_gain_flag) {
        RaiseChange(c);
        DrawGainNumber(c, sx, sy - 120, pp.exp_gain_age, role->exp_gain);
        if (++pp.exp_gain_age > kLabelAges) {
            pp.exp_gain_age = 0;
            role->exp_gain_flag = 0;
        }
    } else if (role && &p != g_hero && p.iFlag >= 2 && role->pet_count > 0) {
        const int n = std::min<int32_t>(role->pet_count, RoleAttr::kPetSlots);
        for (int k = 0; k < n; ++k) {
            int32_t* pet = role->pets[k];
            if (pet[0] != p.id || pet[RoleAttr::kPetGainField] <= 0) continue;
            RaiseChange(c);
            DrawGainNumber(c, sx, sy - 120, pp.pet_gain_age, pet[RoleAttr::kPetGainField]);
            if (++pp.pet_gain_age > kLabelAges) {
                pp.pet_gain_age = 0;
                pet[RoleAttr::kPetGainField] = 0;
            }
            break;
        }
    }
    if (p.iFlag == 1 && role && role->level_up_flag) {
        RaiseChange(c);
        DrawRisingAnimation(c, sx, sy - 110, pp.level_up_age, pp.level_up_anim.get(), 2);
        if (++pp.level_up_age > kLabelAges) {
            pp.level_up_age = 0;
            role->level_up_flag = 0;
        }
    }
    for (int32_t& age : p.dodge_age) {
        RaiseChange(c);
        if (age <= 0) continue;
        DrawRisingAnimation(c, sx, sy - 110, age, pp.dodge_anim.get(), 1);
        if (++age > kLabelAges) age = 0;
    }
}

void DrawEffectSlot(WCanvas& c, Person& p, int i, int sx, int sy) {
    const TcaAnimation* anim = SlotAnimation(p.magic[i]);
    if (!anim) return;
    const int v = FrameOf(p.magic_tick[i], p.mcount[i]);
    if (FrameRule(c, p, v, p.magic_shown[i])) p.magic_shown[i] = v;
    DrawSprite(c, AnimFrame(anim, v), sx, sy);
}

bool ActiveSlot(const Person& p, int i) { return p.magic[i] >= 1 && p.magic[i] <= 100 && p.mflag[i] > 0; }

void DrawFrontEffects(WCanvas& c, Person& p, int sx, int sy) {
    PerformCache* cache = g_personScene.perform;
    const int s3 = cache ? cache->GetPerformSlot(9003) : 0;
    const int s4 = cache ? cache->GetPerformSlot(9004) : 0;
    const uint8_t saved = c.change;
    int open = -1;
    bool done = false;
    for (int i = 0; i < Person::kMagicSlots; ++i) {
        if (!ActiveSlot(p, i) || p.magic_layer[i] < 2) continue;
        // The "task open" mark gives way to the "task done" mark and lies behind
        // the other effects.
        if (s3 != 0 && p.magic[i] == s3) {
            open = i;
            continue;
        }
        if (s4 != 0 && p.magic[i] == s4) done = true;
        DrawEffectSlot(c, p, i, sx, sy);
    }
    c.change = saved;
    if (!done && open >= 0 && p.mflag[open] == 2) {
        DrawEffectSlot(c, p, open, sx, sy);
        c.change = saved;
    }
}

// A selection ring: `alpha` below 0 draws it opaque; `byTick` applies the
// frame rule to the tick itself (the selected ring).
void DrawRing(WCanvas& c, Person& p, const TcaAnimation* ring, int sx, int sy, int alpha, bool byTick) {
    const int n = AnimFrames(ring);
    if (n == 0) return;
    const uint8_t saved = c.change;
    if (p.marker_tick >= 6 * n || p.marker_tick < 0) p.marker_tick = 0;
    const int v = byTick ? p.marker_tick : p.marker_tick / 6;
    if (FrameRule(c, p, v, p.last_marker_frame)) p.last_marker_frame = v;
    const WSprite* f = AnimFrame(ring, p.marker_tick / 6);
    if (alpha >= 0)
        DrawSpriteAlpha(c, f, sx, sy, alpha);
    else
        DrawSprite(c, f, sx, sy);
    ++p.marker_tick;
    c.change = saved;
}

void DrawActor(WCanvas& c, Person& p) {
    const PersonPaint& pp = g_personPaint;
    p.UpdateLayerOrder();
    int sx, sy;
    p.Anchor(302, &sx, &sy);
    const int maxframe = std::max(p.maxframe, 1);

    if (p.iFlag == 1 && pp.char_test_mode >= 1 && pp.char_test_mode <= 6) {
        p.cur_frame = std::clamp<int32_t>(p.cur_frame, 0, maxframe - 1);
        if (pp.char_test_state == 5) {
            DrawLayers(c, p, sx, sy, p.cur_frame, BodyMode::kPalette, 0, false);
        } else {
            const TcpSpriteSet* set = p.counts[0] ? p.LayerSet(0) : nullptr;
            if (set) DrawSpritePalette(c, set->Frame(p.cur_dir, p.cur_frame), sx, sy, p.palette[0]);
            DrawSprite(c, Picture(pp.shadow.get()), sx, sy);
        }
        return;
    }
    if (p.rush > 0) return DrawRush(c, p, sx, sy);
    if (p.cType == 64) return DrawAfterImage(c, p, sx, sy);

    DrawLabels(c, p, sx, sy);
    for (int k = 0; k < 2; ++k)
        if (p.next_magic[k] >= 1 && p.next_magic[k] <= 99)
            if (const TcaAnimation* a = SlotAnimation(p.next_magic[k]))
                DrawSprite(c, AnimFrame(a, FrameOf(p.next_tick[k], p.next_mcount[k])), sx, sy);
    if (const TcaAnimation* a = SlotAnimation(p.pre_magic[0])) {
        // Arriving: only the arrival effect shows.
        RaiseChange(c);
        DrawSprite(c, AnimFrame(a, FrameOf(p.pre_tick[0], p.pre_mcount[0])), sx, sy);
        return;
    }
    p.DrawOverhead(&c);
    DrawFrontEffects(c, p, sx, sy);

    if (p.cur_dir >= p.maxdir) p.cur_dir = std::max(p.maxdir, 1) - 1;
    p.cur_frame = std::clamp<int32_t>(p.cur_frame, 0, maxframe - 1);
    const uint8_t saved = c.change;
    if (FrameRule(c, p, p.cur_frame, p.last_frame)) p.last_frame = p.cur_frame;
    if (p.hidden2)
        DrawLayers(c, p, sx, sy, p.cur_frame, BodyMode::kAlpha, kHiddenAlpha, false);
    else if (p.alpha == -1)
        DrawLayers(c, p, sx, sy, p.cur_frame, BodyMode::kPalette, 0, false);
    else
        DrawLayers(c, p, sx, sy, p.cur_frame, BodyMode::kAlpha, p.alpha, false);
    if (p.cloth != 100) DrawSprite(c, Picture(pp.shadow.get()), sx, sy);
    c.change = saved;

    if (p.is_trans == 1 && p.cloth != 100) {
        const TcaAnimation* ring = pp.IsSelectable(p) ? pp.sel_red_anim.get() : pp.sel_blue_anim.get();
        DrawRing(c, p, ring, sx, sy, kRingAlpha, false);
    }
    if (pp.actor_target == &p && p.id > 0 && p.id == pp.actor_target_id && !p.if_die && p.cloth != 100) {
        const TcaAnimation* ring = pp.IsSelectable(p) ? pp.sel_red_anim.get() : pp.sel_blue_anim.get();
        DrawRing(c, p, ring, sx, sy, -1, false);
    }
    if (p.selected) DrawRing(c, p, pp.sel_red_anim.get(), sx, sy, -1, true);

    for (int i = 0; i < Person::kMagicSlots; ++i)
        if (ActiveSlot(p, i) && p.magic_layer[i] <= 1) DrawEffectSlot(c, p, i, sx, sy);
    c.change = saved;
    p.moved = 0;
}

}  // namespace

void Person::Draw(WCanvas* canvas) {
    if (!canvas) return;
    PersonPaint& pp = g_personPaint;
    if (!g_personScene.show_players && this != g_hero && is_player >= 1) return DrawStallSign(canvas);
    if (action == 11 && g_newModels) cur_frame = 1;
    if (iFlag < 3) ++pp.drawn_actor_count;
    if (id == -1) return;
    if (iFlag == 3) return DrawItem(*canvas, *this);
    if (iFlag == 4) return DrawFlying(*canvas, *this);
    DrawActor(*canvas, *this);
}
