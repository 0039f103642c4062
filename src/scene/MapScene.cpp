#include "scene/MapScene.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <vector>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "scene/DebugOverlay.h"
#include "scene/GameMap.h"
#include "scene/GroundTiles.h"
#include "scene/MapOverlays.h"
#include "scene/MapRenderThread.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/SceneryCache.h"
#include "ui/FrameSprite.h"
#include "ui/KeptDraw.h"
#include "ui/TcaAnimation.h"

namespace {

void Lower(WCanvas& c) {
    if (!c.all_change) c.change = 0;
}

bool InTiles(const GameMap& map, int ti, int tj) { return ti >= 0 && tj >= 0 && ti < map.tile_w && tj < map.tile_h; }

// The scene's rows (bottom of the view first) and columns (right first).
constexpr int kFirstRow = 106, kLastRow = -30;
constexpr int kFirstCol = 23, kLastCol = -10;

// The Persons of one draw tile, nearest first. The list holds them in the order
// they came into the tile, which says nothing of their depth: a player who steps
// onto a townsman's cell comes after him. The lower a figure's feet on the
// screen, the nearer; at the same depth the player comes first and a thing lying
// on the ground last, the rest keep their order.
const std::vector<Person*>& InDepthOrder(const CellList& list, const Person* hero, std::vector<Person*>& out) {
    out.clear();
    for (const CellNode* n = list.first.get(); n; n = n->next.get())
        if (n->person) out.push_back(n->person);
    if (out.size() < 2) return out;
    auto rank = [hero](const Person* p) { return p == hero ? 0 : p->iFlag == 3 ? 2 : 1; };
    auto feet = [](const Person* p) {
        int sx = 0, sy = 0;
        p->Anchor(0, &sx, &sy);
        return sy;
    };
    std::stable_sort(out.begin(), out.end(), [&](const Person* a, const Person* b) {
        const int fa = feet(a), fb = feet(b);
        return fa != fb ? fa > fb : rank(a) < rank(b);
    });
    return out;
}

}  // namespace

void MapScene::DrawAreaOutline(WCanvas& canvas, int left, int top, int w, int h, uint32_t colour) {
    if (w <= 0 || h <= 0) return;
    const uint16_t pixel = RgbToPixel(colour & 0xFFFFFF);
    WLine across, down;
    across.Create(w, pixel, false);
    down.Create(h, pixel, true);
    canvas.SetPos(left, top);
    canvas.Draw(across);
    canvas.SetPos(left, top + h - 1);
    canvas.Draw(across);
    canvas.SetPos(left, top);
    canvas.Draw(down);
    canvas.SetPos(left + w - 1, top);
    canvas.Draw(down);
}

void MapScene::DrawMarker(WCanvas& canvas, int x, int y) {
    if (!hero || !map.Cell(x, y)) return;
    const int block = map.GetBlock(x, y);
    if (block == 0) return;
    const WObject* image = block == 1 ? block_image : block2_image;
    if (!image) return;
    if (dirty)
        canvas.Change();
    else
        Lower(canvas);
    canvas.SetPos(48 * (x - hero->x) + view_base_x + 406, 32 * (hero->y - y + 9) + view_base_y);
    canvas.Draw(*image);
}

void MapScene::DrawScenery(WCanvas& canvas, int ti, int tj, int x, int y, MapSceneRows::Row* row) {
    const uint32_t word = map.GetObjWord(ti, tj);
    const int group = GameMap::ObjectGroup(word), image = GameMap::ObjectImage(word);
    if (group == 0 || image == 0 || scenery.IsFlat(group, image)) return;
    // The lock keeps the render thread's preload from replacing the slot
    // between the check and the drawing.
    std::lock_guard<std::recursive_mutex> lock(scenery.Lock());
    const int got = scenery.Prepare(group, image, stamp > 0 ? stamp : 1, x - 1, y + 15, 1);
    if (got == -2) {
        if (ground)
            ground->PostMissing(ti, tj);
        else
            map.SetObjWord(ti, tj, word & 0xFFFF0000u);
    }
    if (got != 1) return;
    const FrameSprite* frame = scenery.CurrentFrame(group, image);
    if (!frame) return;
    const SceneryCache::Descriptor* d = scenery.Find(group, image);
    const SceneryCache::Slot& slot = scenery.SlotAt(d->slot);
    const bool animated = slot.animation && slot.animation->count > 1;
    if (row) {
        row->pictures.push_back({d->slot, slot.generation});
        row->animated = row->animated || animated;
    }
    if (animated)
        canvas.change = 2;
    else
        Lower(canvas);
    // The console's "showanimarea": the picture's area outlined, drawn first so
    // that it stays on top of the picture.
    if (animated && g_debugConsole.show_anim_area)
        DrawAreaOutline(canvas, x - 1 - frame->AnchorX(), y + 15 - frame->AnchorY(), frame->GetW(), frame->GetH(),
                        g_debugConsole.draw_colour);
    canvas.SetPos(x - 1, y + 15);
    canvas.Draw(*frame);
}

uint64_t MapScene::RowKey(int r, uint64_t base, const MapSceneRows::Row& row) const {
    const int q = r / 2, m = r - 2 * q;
    // The row's cells are (bi + c, bj + c), CellIndex(1, 1) apart: one
    // diagonal of the map, whose lists are walked only when it holds a figure.
    const int bi = map.view_tx + q + m, bj = map.view_ty - q;
    if (const CellList* lists = map.DrawLists(); lists && map.DiagonalListed(bi - bj)) {
        const int lo = std::max({kLastCol, -bi, -bj});
        const int hi = std::min({kFirstCol, GameMap::kCols - 1 - bi, GameMap::kRows - 1 - bj});
        for (int c = lo; c <= hi; ++c)
            if (lists[GameMap::CellIndex(bi + c, bj + c)].first) return 0;  // a figure: drawn every frame
    }
    // (the cells' scenery is signed by the map's object words' version in `base`)
    uint64_t key = KeptDraw::Mix(base, uint64_t(uint32_t(r)));
    // an animated picture shows the cache's clock
    if (row.animated) key = KeptDraw::Mix(key, scenery.FrameClock());
    return key | 1;
}

void MapScene::Draw(WCanvas& canvas) {
    // Kept from frame to frame: after the first frames a tile's list is ordered
    // without allocating.
    static thread_local std::vector<Person*> in_tile;
    // The player is drawn even when it has no draw cell on the map.
    if (hero && draw_actor && !InTiles(map, hero->cur_x2, hero->cur_y2)) draw_actor(*hero, canvas);
    canvas.Change();
    // What floats over the actors comes before them, so it stays on top.
    if (overlays) overlays->Draw(canvas);

    if (scene_mode == 2)
        for (int r = kFirstRow; r >= kLastRow; r -= 2)
            for (int c = kFirstCol; c >= kLastCol; --c)
                DrawMarker(canvas, map.view_cell_x + c, map.view_cell_y - r / 2);

    // What every row's drawing reads besides its own cells.
    uint64_t base = KeptDraw::Mix(scenery.Version(), reinterpret_cast<uintptr_t>(&map));
    base = KeptDraw::Mix(base, map.ObjectsVersion());
    base = KeptDraw::Mix(base, uint64_t(uint32_t(map.origin_px)) | uint64_t(uint32_t(map.origin_py)) << 32);
    base = KeptDraw::Mix(base, uint64_t(uint32_t(map.view_tx)) | uint64_t(uint32_t(map.view_ty)) << 32);
    base = KeptDraw::Mix(base, uint64_t(g_debugConsole.show_anim_area) << 32 | g_debugConsole.draw_colour);
    const int used_stamp = stamp > 0 ? stamp : 1;
    static_assert(MapSceneRows::kRows == kFirstRow - kLastRow + 1);
    // The kept rows' pictures take the stamp together (the cache's lock taken
    // once), before a row drawn anew may ask the cache for a slot.
    static thread_local std::vector<SceneryCache::InUse> kept_pictures;
    kept_pictures.clear();
    const auto restamp_kept = [&] {
        if (kept_pictures.empty()) return;
        scenery.Restamp(kept_pictures.data(), kept_pictures.size(), used_stamp);
        kept_pictures.clear();
    };
    for (int r = kFirstRow; r >= kLastRow; --r) {
        const int q = r / 2;  // toward zero
        const int m = r - 2 * q;
        MapSceneRows::Row* row =
            rows && scene_mode == 0 && canvas.Deferring() ? &rows->rows[size_t(kFirstRow - r)] : nullptr;
        const uint64_t key = row ? RowKey(r, base, *row) : 0;
        std::optional<WCanvas::Part> part;
        if (key != 0) {
            part.emplace(&canvas, uint64_t(reinterpret_cast<uintptr_t>(row)), key);
            if (part->Skip()) {
                kept_pictures.insert(kept_pictures.end(), row->pictures.begin(), row->pictures.end());
                continue;
            }
            row->pictures.clear();
            row->animated = false;
        } else {
            row = nullptr;
        }
        restamp_kept();
        for (int c = kFirstCol; c >= kLastCol; --c) {
            const int ti = map.view_tx + c + q + m, tj = map.view_ty + c - q;
            const int x = map.origin_px + 64 * c + 32 * m + 48;
            const int y = map.origin_py + 16 * r + 32;
            if (scene_mode == 1 && m == 0) DrawMarker(canvas, map.view_cell_x + c, map.view_cell_y - r / 2);
            if (const CellList* list = map.DrawCell(ti, tj); list && draw_actor) {
                for (Person* p : InDepthOrder(*list, hero, in_tile)) {
                    // Changed when it or the view moved since the last frame.
                    if (p->changed || map.step_offset_x != 0 || map.step_offset_y != 0 || p->deltax != 0 ||
                        p->deltay != 0 || dirty) {
                        canvas.Change();
                        p->changed = 0;
                    } else {
                        Lower(canvas);
                    }
                    if (p->hidden2 && p != hero) continue;
                    draw_actor(*p, canvas);
                }
            }
            if (InTiles(map, ti, tj)) DrawScenery(canvas, ti, tj, x, y, row);
        }
    }
    restamp_kept();
    scenery.AdvanceFrameClock();
}

void MapScene::DrawGroundEffects(WCanvas& canvas, const GameMap& map) {
    for (int r = 136; r >= -100; --r) {
        const int q = r / 2, m = r - 2 * (r / 2);
        for (int c = 113; c >= -100; --c) {
            const CellList* cell = map.Cell(map.view_tx + c + q + m, map.view_ty + c - q);
            for (const CellNode* n = cell ? cell->first.get() : nullptr; n; n = n->next.get()) {
                const Person* p = n->person;
                if (!p || p->id == -1 || p->iFlag == 3) continue;
                int px = 478, py = 334;  // the player stands in the middle of the view
                if (p != g_hero) {
                    px = 32 * (p->x - map.view_ty - map.view_tx + p->y + 3) - p->deltax;
                    py = 16 * (p->x - p->y - map.view_tx + map.view_ty + 5) - p->deltay;
                }
                for (int i = 0; i < Person::kMagicSlots; ++i) {
                    if (p->magic[i] <= 0 || p->mflag[i] <= 0 || p->magic_layer[i] > 1 || p->magic_tick[i] < 9) continue;
                    const TcaAnimation* anim = SlotAnimation(p->magic[i]);
                    // A tick count of 0 from a record counts as 1.
                    const int frame = (p->magic_tick[i] - 9) / std::max<int32_t>(p->mcount[i], 1);
                    if (!anim || frame >= AnimFrames(anim)) continue;
                    DrawSprite(canvas, AnimFrame(anim, frame), map.origin_px + px, map.origin_py + py);
                }
            }
        }
    }
}

void MapScene::DrawGroundDirect(WCanvas& canvas, GameMap& map, GroundTiles& tiles, bool dirty) {
    // Placed as the pre-rendered ground would be: a tile's base point lands
    // where the scene draws the tile's scenery.
    const int ox = map.origin_px + 48, oy = map.origin_py + 32;
    DrawGroundEffects(canvas, map);
    for (int r = 136; r >= -100; --r) {
        const int q = r / 2, m = r - 2 * (r / 2);
        for (int c = 113; c >= -100; --c) {
            const int ti = map.view_tx + c + q + m, tj = map.view_ty + c - q;
            if (!InTiles(map, ti, tj)) continue;
            const uint32_t word = map.GetGroundWord(ti, tj);
            if (!tiles.HasAnimation(word)) continue;
            if (const FrameSprite* frame = tiles.NextAnimFrame(word)) {
                canvas.SetPos(ox + 64 * c + 32 * m - 1, oy + 16 * r + 15);
                canvas.Draw(*frame);
            }
        }
    }
    if (dirty)
        canvas.Change();
    else
        Lower(canvas);
    WLozenge black;
    black.CreateSolid(0);
    WLozenge diamond;
    const int rows = (canvas.GetH() - oy) / 16 + 2, cols = (canvas.GetW() - ox) / 64 + 2;
    for (int r = -3 - oy / 16; r <= rows; ++r) {
        const int q = r / 2, m = r - 2 * (r / 2);
        for (int c = -3 - ox / 64; c <= cols; ++c) {
            const int ti = map.view_tx + c + q + m, tj = map.view_ty + c - q;
            canvas.SetPos(ox + 64 * c + 32 * m - 32, oy + 16 * r);
            if (!InTiles(map, ti, tj)) {
                canvas.Draw(black);
                continue;
            }
            const uint32_t word = map.GetGroundWord(ti, tj);
            if (tiles.HasAnimation(word) || ((word >> 5) & 31) < (word & 31)) continue;
            tiles.GetDiamond(diamond, word);
            if (diamond.IsValid()) canvas.Draw(diamond);
        }
    }
}
