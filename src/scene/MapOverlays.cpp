#include "scene/MapOverlays.h"

#include <cstdio>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "scene/GameMap.h"
#include "scene/GroundTiles.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PersonScene.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"

namespace {

// Another player while the players are hidden: the scene draws only a stall
// sign of it, so nothing else floats where it stands (no name, no bar).
bool HiddenPlayer(const Person& p, const Person* hero) {
    return !g_personScene.show_players && &p != hero && p.iFlag != 1 && p.is_player >= 1;
}

constexpr int kAnchorBase = 214;  // names and bars over an actor
constexpr int kItemBase = 302;    // a ground item's name
constexpr int kBoxAlpha = 127;
constexpr int kBoxStep = 8;  // pixels of the name per box piece
constexpr uint32_t kGridColour = 0x00FF00;

bool IsNpc(const Person& p) { return p.cType == 128 && p.is_player <= 0; }

}  // namespace

void ActorStep::Run(Person* const* pool, int count, WCanvas* canvas) const {
    if (!pool) return;
    for (int i = 0; i < count; ++i) {
        Person* p = pool[i];
        if (!p || p == hero || p->id < 0 || p->cur_x2 == -1) continue;
        p->if_blit = stamp;
        if (p->cloth == 100 && p->iFlag != 4) {
            if (p->hair < 50) continue;
            if (special)
                special(*p, canvas);
            else
                p->StepSpecialModel(canvas);
        } else if (process) {
            process(*p, canvas, frame_ms);
        } else {
            p->Process(canvas, frame_ms);
        }
    }
}

int TakeFrameTime(uint32_t& sum, int& samples) {
    if (samples <= 0) return 0;
    const uint32_t average = sum / uint32_t(samples);
    if (samples >= 20) {
        sum -= average;
        --samples;
    }
    return int(average);
}

void MapOverlays::Anchor(const Person& p, int* x, int* y) const {
    if (p.iFlag == 1) {
        *x = view_x + 430;
        *y = view_y + kAnchorBase;
        return;
    }
    const int hx = hero ? hero->x : p.x, hy = hero ? hero->y : p.y;
    *x = 48 * (p.x - hx) - p.deltax + view_base_x + 430;
    *y = 32 * (hy - p.y) - p.deltay + view_base_y + kAnchorBase;
}

void MapOverlays::DrawLabel(WCanvas& canvas, Person& p, int x, int y, int lift, bool bar) {
    if (p.iFlag < 3 && !p.if_die)
        DrawNameAndTitle(canvas, p, x, y - lift, WPixel(NameColour(p, kLabelTeamColour)), true);
    if (bar) DrawLifeBarPieces(canvas, x, p.mount > 0 ? y - 50 : y, p.life_bar, p.is_player != 0);
}

void MapOverlays::DrawItemName(WCanvas& canvas, Person& p, int x, int y) {
    const PersonPaint& pp = g_personPaint;
    p.charname[sizeof p.charname - 1] = 0;
    if (!pp.name_font || !pp.name_outline_font) return;
    if (p.name_width == 0) p.name_width = Person::TextWidth(p.charname);
    p.name_run.Draw(canvas, *pp.name_font, *pp.name_outline_font, p.charname, x - p.name_width / 2, y,
                    WPixel(GroundItemColour(p.cType)));
}

void MapOverlays::DrawHoverLabel(WCanvas& canvas) {
    Person* p = hover;
    if (!p || p->id <= 0 || p->is_trans == 0 || HiddenPlayer(*p, hero)) return;
    const int hx = hero ? hero->x : p->x, hy = hero ? hero->y : p->y;
    if (p->iFlag < 3) {
        // Only players show their label here; any other actor's goes off the screen.
        int x = kOffScreen, y = kOffScreen;
        if (p->iFlag == 1 || p->is_player != 0) Anchor(*p, &x, &y);
        const bool bar = p->cType != 128 && p->shopflag == 0 && (!p->if_die || p->is_player == 1);
        // Over the name the actor shows itself, where that went (a frame ago).
        if (x != kOffScreen) DrawLabel(canvas, *p, x, y, g_personPaint.LiftOf(p, true), bar);
        return;
    }
    if (p->iFlag != 3) return;
    const int x = 48 * (p->x - hx) - p->deltax + view_base_x + 430;
    const int y = 32 * (hy - p->y) - p->deltay + view_base_y + kItemBase;
    DrawItemName(canvas, *p, x, y);
    if (!name_box || !name_box->IsValid()) return;
    // One piece per 8 pixels of the name, centred under it.
    const int len = (p->name_width + kBoxStep - 1) / kBoxStep;
    name_box->SetUserData(kBoxAlpha);
    for (int k = 0; k < len; ++k) {
        canvas.SetPos(x + kBoxStep * k - (kBoxStep / 2) * len, y);
        canvas.Draw(*name_box, 3);
    }
}

template <typename Fn>
void MapOverlays::ForCellsAroundHero(Fn fn) {
    if (!hero) return;
    for (int x = hero->x + kCellsX; x >= hero->x - kCellsX; --x)
        for (int y = hero->y + kCellsY; y >= hero->y - kCellsY; --y)
            if (const CellList* list = map.Cell(x, y)) fn(x, y, *list);
}

void MapOverlays::DrawTargetBar(WCanvas& canvas) {
    if (!target) return;
    ForCellsAroundHero([&](int, int, const CellList& list) {
        for (const CellNode* n = list.first.get(); n; n = n->next.get()) {
            Person* p = n->person;
            if (!p || p != target || p->id == -1 || p->if_die || p == hero || p->hidden2 || IsNpc(*p)) continue;
            if (HiddenPlayer(*p, hero)) continue;
            if (p->id != target_id || p->life_bar > 50) continue;
            // Placed by the target's cell: a selected monster shows its bar too.
            int x = 0, y = 0;
            Anchor(*p, &x, &y);
            DrawLifeBarPieces(canvas, x, p->mount > 0 ? y - 50 : y, p->life_bar, true);
        }
    });
}

void MapOverlays::DrawAllNames(WCanvas& canvas) {
    // Neighbours' names (and stall signs) stand over each other, as over the
    // actors' heads.
    const auto name = [&](Person& p) {
        int x = 0, y = 0;
        Anchor(p, &x, &y);
        const int lift = p.iFlag < 3 ? PlaceActorLabels(p, x, y, true) : 0;
        DrawLabel(canvas, p, x, y, lift, p.cType != 128 && p.iFlag < 3 && p.life_bar <= 50);
    };
    // After a map change the player is in no cell list until his first step;
    // he is named in his own cell's turn all the same.
    bool heroListed = false;
    ForCellsAroundHero([&](int, int, const CellList& list) {
        for (const CellNode* n = list.first.get(); n; n = n->next.get()) heroListed = heroListed || n->person == hero;
    });
    ForCellsAroundHero([&](int cx, int cy, const CellList& list) {
        for (const CellNode* n = list.first.get(); n; n = n->next.get()) {
            Person* p = n->person;
            if (!p || p->id == -1 || p->if_die || (p != hero && p->hidden2) || HiddenPlayer(*p, hero)) continue;
            if (p->iFlag == 3) {
                DrawItemName(canvas, *p, 48 * (p->x - hero->x) + view_base_x + 430,
                             32 * (hero->y - p->y) + view_base_y + kItemBase);
                continue;
            }
            name(*p);
        }
        if (!heroListed && cx == hero->x && cy == hero->y && hero->id != -1 && !hero->if_die) name(*hero);
        if (Person* item = list.extra) {
            DrawItemName(canvas, *item, 48 * (cx - hero->x) - item->deltax + view_base_x + 430,
                         32 * (hero->y - cy) - item->deltay + view_base_y + kItemBase + 1);
        }
    });
}

void MapOverlays::DrawGrid(WCanvas& canvas) const {
    WLine across, down;
    if (!across.Create(880, WPixel(kGridColour)) || !down.Create(600, WPixel(kGridColour), true)) return;
    for (int k = -160; k < 672; k += 32) {
        canvas.SetPos(map.step_offset_x, map.step_offset_y + k);
        canvas.Draw(across);
    }
    for (int k = -240; k < 912; k += 48) {
        canvas.SetPos(k + map.step_offset_x + 22, map.step_offset_y);
        canvas.Draw(down);
    }
}

void MapOverlays::DrawTileLabels(WCanvas& canvas) const {
    WFont* font = g_personPaint.text_font14;
    const auto label = [&](int x, int y, const char* text, uint32_t rgb) {
        DrawText(&canvas, font, x - 16, y - 8, text, rgb, 0);
        DrawText(&canvas, font, x - 15, y - 7, text, 0x000000, 0);
        if (item_image) {
            canvas.SetPos(x - 32, y - 16);
            canvas.Draw(*item_image);
        }
    };
    char text[32];
    for (int r = -3; r <= 38; ++r) {
        const int q = r / 2, m = r - 2 * q;
        for (int c = -3; c <= 15; ++c) {
            const int ti = map.view_tx + c + q + m, tj = map.view_ty + c - q;
            if (ti < 0 || tj < 0 || ti >= map.tile_w || tj >= map.tile_h) continue;
            const int x = map.origin_px + 64 * c + 32 * m + 47, y = map.origin_py + 16 * r + 47;
            const uint32_t ground = map.GetGroundWord(ti, tj);
            if (tiles && tiles->HasAnimation(ground)) {
                std::snprintf(text, sizeof text, "%d/%d", int((ground >> 5) & 31) + 1, int((ground >> 10) & 63) + 1);
                label(x, y, text, 0xFFFFFF);
            }
            const uint32_t object = map.GetObjWord(ti, tj);
            const int group = GameMap::ObjectGroup(object), image = GameMap::ObjectImage(object);
            if (group != 0 || image != 0) {
                std::snprintf(text, sizeof text, "i%d/%d", group, image);
                label(x, y, text, 0xFF0000);
            }
        }
    }
}

void MapOverlays::Draw(WCanvas& canvas) {
    if (grid) DrawGrid(canvas);
    DrawHoverLabel(canvas);
    if (tile_labels) DrawTileLabels(canvas);
    DrawTargetBar(canvas);
    if (alt) DrawAllNames(canvas);
}
