#include "scene/PersonFigure.h"

#include <algorithm>

#include "engine/WCanvas.h"
#include "platform/Random.h"
#include "scene/CharOrderTable.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/SpriteSetCache.h"
#include "ui/KeptDraw.h"

FigureShowcase g_figureShowcase;

namespace {

constexpr int kStep = 10;  // animation ticks per drawn frame
constexpr int kDirs = 8;
constexpr int kActionStand = 1, kActionWalk = 2, kActionDie = 3, kActionHurt = 4, kActionAttack = 6, kActionSkill = 9,
              kActionStance = 11;
constexpr int kMonsterCloth = 99;

int Wrap8(int dir) { return ((dir % kDirs) + kDirs) % kDirs; }

// Frame of the running action; walking plays at half speed.
int FrameOf(const Person& p) {
    const int per = std::max(1, p.action == kActionWalk ? 2 * p.framecount : p.framecount);
    return std::clamp(p.CountChar / per, 0, std::max(0, p.maxframe - 1));
}

// Draws the layers in the order the layer table gives (what is drawn first stays
// in front). With `blendByTrans` a figure with is_trans above 0 is drawn blended.
void DrawLayers(Person& p, WCanvas* canvas, int x, int y, bool blendByTrans) {
    if (!canvas) return;
    const bool blended = blendByTrans && p.is_trans > 0;
    for (int k = 0; k < Person::kLayers; ++k) {
        const int layer = p.order[k];
        if (layer < 0 || layer >= Person::kLayers || p.counts[layer] == 0) continue;
        const TcpSpriteSet* set = p.LayerSet(layer);
        const FrameSprite* frame = set ? set->Frame(p.cur_dir, p.cur_frame) : nullptr;
        if (!frame) continue;
        // The sprite set is shared: its draw data is set right before each draw.
        auto* sprite = const_cast<FrameSprite*>(frame);
        canvas->SetPos(x, y);
        if (blended) {
            sprite->SetUserData(int(p.is_trans));
            canvas->Draw(*sprite, 3);
        } else {
            sprite->SetUserData(p.palette[layer]);
            canvas->Draw(*sprite, 5);
        }
    }
}

}  // namespace

int NextShowcaseAction(int action, bool newModels) {
    int next = action + 1;
    if (next == 3 || next == 4) next = 5;
    if (next >= 11) next = 0;
    if (next == 5 && newModels) next = 1;
    return next;
}

void Person::DrawAt(WCanvas* canvas, int x0, int y0) {
    if_blit = g_personScene.FrameStamp();
    if (iFlag >= 3) return;  // ground items and flying effects have no figure

    bool stale = false;
    for (int i = 0; i < kLayers; ++i)
        if (counts[i] != 0 && !LayerValid(i)) stale = true;
    if (stale) LoadImages();
    for (int i = 0; i < kLayers; ++i)
        if (counts[i] != 0 && LayerValid(i)) g_spriteSetCache.At(tcp_slot[i]).last_use = if_blit;

    const int fc = std::max(1, int(framecount));
    const int total = maxframe * fc;
    // The living modes advance the animation as they draw: the
    // drawing that holds it is drawn again the next frame, never kept.
    if (figure_mode >= 1 && figure_mode <= 4) NoteDrawAnimates();

    if (figure_mode == 0) {
        if (action != kActionDie) return;
        cur_dir = Wrap8(cur_dir);
        cur_frame = std::max(0, maxframe - 1);
        UpdateLayerOrder();
        DrawLayers(*this, canvas, x0, y0, true);
        return;
    }

    if (cloth == kMonsterCloth) {
        CountChar += kStep;
        int f = std::max(0, CountChar / fc);
        if (f >= maxframe) {
            CountChar = 0;
            f = std::max(0, maxframe - 1);
        }
        const TcpSpriteSet* set = LayerSet(0);
        const FrameSprite* frame = set ? set->Frame(Wrap8(cur_dir), f) : nullptr;
        if (!frame || !canvas) return;
        auto* sprite = const_cast<FrameSprite*>(frame);
        canvas->SetPos(x0, y0);
        if (single_layer) {
            sprite->SetUserData(palette[0]);
            canvas->Draw(*sprite, 5);
        } else {
            canvas->Draw(*sprite, 0);
        }
        return;
    }

    if (figure_mode == 1) {
        const int limit = (action == kActionWalk ? 2 * total : total) - frame_base;
        if (CountChar < limit) {
            CountChar += kStep;
        } else if (is_trans == -1) {
            if (action != kActionHurt && action != kActionDie) {
                CountChar = 0;
                if (action == kActionStand) {
                    if (Rand() % 3 == 0) {
                        static constexpr int kPicks[3] = {kActionStand, kActionSkill, kActionAttack};
                        action = kPicks[Rand() % 3];
                    }
                } else if (action == kActionAttack || action == kActionSkill) {
                    action = kActionStance;
                } else {
                    action = kActionStand;
                }
                LoadImages();
            }
        } else {
            CountChar = 0;
            if (action != kActionStand) {
                action = kActionStand;
                LoadImages();
            }
        }
        cur_dir = Wrap8(cur_dir);
        cur_frame = FrameOf(*this);
        UpdateLayerOrder();
        DrawLayers(*this, canvas, x0, y0, false);
        return;
    }

    if (figure_mode < 2 || figure_mode > 4) return;
    FigureShowcase& show = g_figureShowcase;
    if (action < 1 || action > 11) action = kActionStand;
    CountChar += kStep;
    const int limit = total - frame_base;
    if (action == kActionStand) {
        if (CountChar >= limit) CountChar = 0;
        if (show.stand_counter >= FigureShowcase::kStandFrames) {
            show.stand_counter = 0;
            action = show.next_action;
            CountChar = 0;
            LoadImages();
            show.next_action = NextShowcaseAction(show.next_action, g_newModels != 0);
        } else {
            ++show.stand_counter;
        }
    } else if (CountChar >= limit) {
        CountChar = 0;
        action = (action >= 6 && action <= 10) ? kActionStance : kActionStand;
        LoadImages();
    }
    cur_dir = Wrap8(cur_dir);
    cur_frame = FrameOf(*this);
    if (action == kActionStance && g_newModels) cur_frame = 1;
    UpdateLayerOrder();
    DrawLayers(*this, canvas, x0, y0, true);
}
