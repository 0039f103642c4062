// The location panel of the game screen: the map's name and the player's goal
// cell, the round minimap centred on the player with its marks, and the
// server's map-title lines beside it. Drawn every frame, front to back: the
// texts first, so that they stay over the minimap and its frame.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/Charset.h"
#include "core/Config.h"
#include "core/DisplayText.h"
#include "engine/WCanvas.h"
#include "engine/WPictureFileJob.h"
#include "platform/Clock.h"
#include "scene/GameMap.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/Minimap.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/DrawScope.h"
#include "ui/KeptDraw.h"
#include "ui/SpriteData.h"
#include "ui/ViewOrigin.h"

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;
constexpr uint32_t kCoordsColour = 0x58FDFF;
constexpr int kTickPeriod = 9;
// Maps numbered above this one are the organisations' maps: they show the
// organisation marks.
constexpr int kLastPlainMap = 899;

void DrawAt(WCanvas& canvas, const WObject& obj, int x, int y, int mode = 0) {
    canvas.SetPos(x, y);
    canvas.Draw(obj, mode);
}

int PictureWidth(const TcbImage& tcb) { return tcb.HasPicture() ? tcb.sprite.GetW() : 0; }

// The box a mark covers when anchored at its point.
struct Box {
    int x0, y0, x1, y1;
};
Box MarkBox(const WinGame::MinimapMark& m) {
    const int x0 = m.x - m.sprite->AnchorX(), y0 = m.y - m.sprite->AnchorY();
    return {x0, y0, x0 + m.sprite->GetW(), y0 + m.sprite->GetH()};
}
void Grow(Box& into, const Box& b) {
    into = {std::min(into.x0, b.x0), std::min(into.y0, b.y0), std::max(into.x1, b.x1), std::max(into.y1, b.y1)};
}

}  // namespace

void WinGame::LoadMinimapSkinPictures() {
    const char* skin = SkinFolder();
    char path[64];
    std::snprintf(path, sizeof path, "menu/main/map/%s/mapcircle.tcb", skin);
    if (map_circle.Load(path) != 0) map_circle.Release();
    std::snprintf(path, sizeof path, "menu/main/map/%s/mapframe.tcb", skin);
    if (map_frame.Load(path) != 0) map_frame.Release();
}

void WinGame::LoadMinimapPictures() {
    char path[64];
    minimap_jump.Load("menu/main/map/jmppos.tcb");
    for (int i = 0; i < 10; ++i) {
        std::snprintf(path, sizeof path, "menu/main/map/npcpos_%d.tcb", i + 1);
        minimap_npc_kinds[i].Load(path);
    }
    minimap_org1.Load("menu/main/map/orgpos1.tcb");
    minimap_org2.Load("menu/main/map/orgpos2.tcb");
    minimap_dot_pink.Load("menu/main/map/pink.tcb");
    minimap_dot_yellow.Load("menu/main/map/yellow.tcb");
    minimap_mate.Load("menu/main/map/matepos.tcb");
    if (minimap_hero.Load("menu/main/map/heropos.tca") != 0) minimap_hero.Release();
    minimap_canvas.Create(minimap::kCanvasW, minimap::kCanvasH);
    minimap_canvas.Clear(0);
    minimap_painted = false;
}

void WinGame::ReleaseMinimap() {
    minimap_job.reset();  // a picture still being decoded is given up
    minimap_tcb.Release();
    minimap_picture.Release();
    minimap_map = -1;
    minimap_missing = false;
    minimap_painted = false;
}

void WinGame::EnsureMinimapPicture() {
    const int map_id = g_roleAttr ? g_roleAttr->map_id : 0;
    if (minimap_map != map_id) ReleaseMinimap();
    // Until the map-change record names the map there is no minimap to look up.
    if (map_id <= 0) return;
    if (minimap_missing || minimap_tcb.HasPicture() || minimap_picture.IsValid()) return;
    // A large picture is decoded on the job's worker, with a copy of it to
    // paint the marks on; the panel shows the marks without it until it is
    // handed over between frames (TakeMinimapJob).
    if (minimap_job && minimap_job->Running()) return;
    minimap_map = map_id;
    if (!minimap_job) minimap_job = std::make_unique<WPictureFileJob>();
    if (minimap::StartLargePicture(map_id, *minimap_job)) return;
    char file[48];
    MinimapLoaded(minimap::LoadPicture(map_id, minimap_tcb, minimap_picture, file, sizeof file), file);
}

void WinGame::TakeMinimapJob() {
    const int map_id = g_roleAttr ? g_roleAttr->map_id : 0;
    if (!minimap_job || !minimap_job->Running() || !minimap_job->Ready() || minimap_map != map_id) return;
    std::vector<PictureLoad> results;
    const int loaded = minimap_job->Take(minimap_picture, &results);
    const std::vector<std::string>& paths = minimap_job->Paths();
    if (loaded < 0) {
        ReportFirstPictureMember(paths, results);
        MinimapLoaded(minimap::Loaded::None, "");
        return;
    }
    // The work bitmap grows to the picture's size: the job made it, the
    // picture painted on it already, so only the marks are still to paint
    // (painting the whole picture again took a frame a fifth of a second).
    if (minimap_canvas.GetW() < minimap_picture.GetW() || minimap_canvas.GetH() < minimap_picture.GetH()) {
        minimap_job->TakeWorkCopy(minimap_canvas);
        minimap_marks.clear();
        minimap_painted = true;
        minimap_offset_x = minimap_offset_y = INT32_MIN;  // the round window shows it changed
    } else {
        minimap_painted = false;
    }
    MinimapLoaded(minimap::Loaded::Bitmap, paths[size_t(loaded)].c_str());
}

void WinGame::MinimapLoaded(minimap::Loaded got, const char* file) {
    if (got == minimap::Loaded::Bitmap) {
        if (g_walkMessage) minimap::LogLoad(minimap_load_count, timeGetTime(), file);
        ++minimap_load_count;
    }
    if (got != minimap::Loaded::None) return;
    // A missing minimap is said once per map: retrying every frame would reopen
    // the pack and flood the chat box with the same line.
    minimap_missing = true;
    minimap_picture.Create(minimap::kFallbackSide, minimap::kFallbackSide);
    minimap_picture.Clear(minimap::kFallbackPixel);
    const int map_id = g_roleAttr ? g_roleAttr->map_id : 0;
    const int n = std::clamp(map_id, 0, 999);
    char text[96];
    std::snprintf(text, sizeof text, DisplayText("打开map/%03d/%03d地图出错"), n, n);
    GbkToDisplayInPlace(text);
    if (chat_box) chat_box->AddMessage(text, 0);
}

void WinGame::RepaintMinimapRect(int x0, int y0, int x1, int y1, const std::vector<MinimapMark>& marks) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, minimap_canvas.GetW()), y1 = std::min(y1, minimap_canvas.GetH());
    if (x0 >= x1 || y0 >= y1) return;
    const bool whole = x0 == 0 && y0 == 0 && x1 == minimap_canvas.GetW() && y1 == minimap_canvas.GetH();
    // A part is painted on a bitmap of its own size, so that everything is
    // clipped to it, and copied in.
    WBitmap& into = whole ? minimap_canvas : minimap_patch;
    if (!whole && (minimap_patch.GetW() != x1 - x0 || minimap_patch.GetH() != y1 - y0))
        minimap_patch.Create(x1 - x0, y1 - y0);
    // Marks near the edge must not leave traces of earlier frames around the picture.
    into.Clear(0);
    into.SetOrigin(-x0, -y0);
    if (minimap_tcb.HasPicture())
        into.Paint(minimap_tcb.sprite, 0, 0);
    else
        into.Paint(minimap_picture, 0, 0);
    for (const MinimapMark& m : marks) into.Paint(*m.sprite, m.x, m.y);
    into.SetOrigin(0, 0);
    if (!whole) minimap_canvas.Paint(minimap_patch, x0, y0);
}

bool WinGame::PaintMinimapMarks(bool refresh) {
    const bool tcb = minimap_tcb.HasPicture();
    const int pic_w = tcb ? minimap_tcb.sprite.GetW() : minimap_picture.GetW();
    const int pic_h = tcb ? minimap_tcb.sprite.GetH() : minimap_picture.GetH();
    // A picture larger than the work bitmap would lose the player's mark.
    if (minimap_canvas.GetW() < pic_w || minimap_canvas.GetH() < pic_h) {
        minimap_canvas.Create(std::max(pic_w, minimap_canvas.GetW()), std::max(pic_h, minimap_canvas.GetH()));
        minimap_painted = false;
    }
    minimap_canvas.SetOrigin(0, 0);

    std::vector<MinimapMark>& marks = minimap_marks_next;
    marks.clear();
    const int walk_w = map ? map->walk_w : 0, walk_h = map ? map->walk_h : 0;
    auto at = [&](int x, int y) { return minimap::MarkPoint(x, y, pic_w, pic_h, walk_w, walk_h); };
    auto mark = [&](const TcbImage& image, minimap::Point p) {
        if (image.HasPicture()) marks.push_back({&image.sprite, p.x, p.y});
    };
    RoleAttr& role = *g_roleAttr;
    if (map && role.in_instance == 0) {
        const int count = std::clamp(map->portal_count, 0, GameMap::kMaxPortals);
        for (int i = 0; i < count; ++i) {
            const MapPortal& p = map->portals[i];
            if (p.id == 0) mark(minimap_jump, at(p.x, p.y));
            if (p.id > 0) mark(minimap_npc_kinds[0], at(p.x, p.y));
        }
    }
    if (role.map_id > kLastPlainMap) {
        if (role.focus_mark.id > 0) mark(minimap_org1, at(role.focus_mark.x, role.focus_mark.y));
        for (const RoleAttr::Mark& m : role.marks_a)
            if (m.id != 0) mark(minimap_org2, at(m.x, m.y));
        for (const RoleAttr::Mark& m : role.marks_b)
            if (m.id != 0) mark(minimap_org2, at(m.x, m.y));
    }
    for (auto& pet : role.pets) {
        if (pet[0] == 0) continue;
        if (pet[23] == 2) pet[24] = role.map_id;  // a pet with the player is on this map
        if (pet[24] == role.map_id) mark(minimap_dot_pink, at(pet[12], pet[13]));
    }
    for (const RoleAttr::Mark& m : role.team_marks)
        if (m.id != 0) mark(minimap_dot_yellow, at(m.x, m.y));
    if (window_set && window_set->team) {
        const TeamModel& team = *window_set->team;
        for (int i = 0; i < TeamModel::kMembers && team.member_ids[i] != 0; ++i) {
            const TeamModel::Member& m = team.members[i];
            if (int64_t(m.x) + m.y > 0) mark(minimap_mate, at(m.x, m.y));
        }
    }
    const minimap::Point hero = g_hero ? at(g_hero->x, g_hero->y) : at(0, 0);
    if (minimap_hero.count > 0) {
        if (++hero_mark_frame >= minimap_hero.count) hero_mark_frame = 0;
        // The pulse runs every frame; the picture shows it when it counts as changed.
        if (refresh || !minimap_painted) hero_mark_shown = hero_mark_frame;
        if (const FrameSprite* f = minimap_hero.Frame(hero_mark_shown)) marks.push_back({f, hero.x, hero.y});
    }

    const int offset_x = mask_round.GetW() / 2 - hero.x, offset_y = mask_round.GetH() / 2 - hero.y;
    bool repainted = offset_x != minimap_offset_x || offset_y != minimap_offset_y;
    if (!minimap_painted) {
        RepaintMinimapRect(0, 0, minimap_canvas.GetW(), minimap_canvas.GetH(), marks);
        minimap_painted = true;
        repainted = true;
    } else {
        // What differs from the last frame lies within the boxes of the marks
        // that differ, where they were and where they are.
        Box dirty{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
        const std::vector<MinimapMark>& last = minimap_marks;
        for (size_t i = 0; i < std::max(last.size(), marks.size()); ++i) {
            const bool was = i < last.size(), is = i < marks.size();
            if (was && is && last[i] == marks[i]) continue;
            if (was) Grow(dirty, MarkBox(last[i]));
            if (is) Grow(dirty, MarkBox(marks[i]));
        }
        RepaintMinimapRect(dirty.x0, dirty.y0, dirty.x1, dirty.y1, marks);
        repainted = repainted || (dirty.x0 < dirty.x1 && dirty.y0 < dirty.y1);
    }
    minimap_marks.swap(marks);
    minimap_offset_x = offset_x;
    minimap_offset_y = offset_y;
    return repainted;
}

void WinGame::DrawLocationPanel(WCanvas* canvas) {
    if (!canvas || !g_roleAttr) return;
    const ViewOrigin origin = CurrentViewOrigin();
    const int ox = origin.x, oy = origin.y;
    const uint8_t saved_change = canvas->change;
    if (redraw)
        canvas->change = 1;
    else if (!canvas->all_change)
        canvas->change = 0;

    // The map's name and the player's goal cell, shadowed: drawn anew only
    // when they, the view or the font change (see WCanvas::Part).
    const char* name = g_roleAttr->map_name;
    const size_t name_bytes = strnlen(name, sizeof g_roleAttr->map_name);
    char text[sizeof g_roleAttr->map_name + 1];
    std::memcpy(text, name, name_bytes);
    text[name_bytes] = '\0';
    char coords[32] = "";
    if (panel_toggle_a != 0 && g_hero) minimap::FormatCoords(coords, sizeof coords, g_hero->end_x, g_hero->end_y);
    uint64_t key = std::hash<std::string_view>{}(std::string_view(text, name_bytes));
    key = key * 1000003u ^ std::hash<std::string_view>{}(coords);
    for (const uintptr_t v : {uintptr_t(uint32_t(ox)), uintptr_t(uint32_t(oy))}) key = KeptDraw::Mix(key, v);
    key = KeptDraw::MixFont(key, g_hudText.wrapped);
    if (const WCanvas::Part texts(canvas, reinterpret_cast<uintptr_t>(&map_frame), key); !texts.Skip()) {
        DrawHudText(*canvas, HudFont::kWrapped, 678, 9, text, kWhite, true);
        if (coords[0]) {
            // Rimmed whole in black: the light cyan reads on the pale ground too.
            DrawHudText(*canvas, HudFont::kWrapped, 700, 63, coords, kCoordsColour, true);
            static constexpr int kRim[7][2] = {{0, 1}, {-1, 0}, {1, 0}, {0, -1}, {-1, -1}, {1, -1}, {-1, 1}};
            for (const auto& d : kRim)
                DrawHudText(*canvas, HudFont::kWrapped, 700 + d[0], 63 + d[1], coords, kBlack, false);
        }
    }
    if (panel_toggle_a == 1) EnsureMinimapPicture();
    const int panel_w = panel_toggle_a == 1
                            ? (minimap_tcb.HasPicture() ? minimap_tcb.sprite.GetW() : minimap_picture.GetW())
                            : minimap::NamePanelWidth(name_bytes);
    const int title_right = minimap::TitleRightEdge(panel_w);
    // The panel's frame and the map's title, kept while they, the view and the
    // title's font and band stay.
    key = KeptDraw::Mix(KeptDraw::Mix(0x4D41505449ull, uint64_t(uint32_t(ox)) << 32 | uint32_t(oy)), title_right);
    key = KeptDraw::MixPicture(key, map_frame);
    key = KeptDraw::MixFont(key, g_hudText.label);
    key = KeptDraw::MixBitmap(key, hud_bitmaps[1]);
    if (window_set) key = KeptDraw::MixText(key, window_set->screen.map_title, sizeof window_set->screen.map_title);
    if (const KeptDraw kept(canvas, &map_title_memo, key, map_title_memo, true, KeptDraw::Signs::kAll); !kept.Skip()) {
        {
            DrawScope scope(canvas);
            if (map_frame.HasPicture()) DrawAt(*canvas, map_frame.sprite, ox + 800 - PictureWidth(map_frame), oy);
        }
        DrawMapTitle(canvas, title_right);
    }

    if (panel_toggle_a > 0) {
        const bool changed = canvas->change != 0;
        if (++minimap_tick > kTickPeriod || redraw) {
            minimap_tick = 0;
            canvas->change = 1;
        } else if (!canvas->all_change) {
            canvas->change = 0;
        }
        // Without its ring the minimap keeps the ring's usual place.
        const int circle_w = map_circle.HasPicture() ? PictureWidth(map_circle) : mask_round.GetW() + 12;
        const bool window = mask_round.IsValid() && (minimap_tcb.HasPicture() || minimap_picture.IsValid());
        // The round window is painted anew only when what it shows moved or
        // changed (its view, its marks, the pulse taken every tenth frame). A
        // window held whole by what lies in front of it (an open window's
        // background) shows no pulse: it is taken again once the window shows.
        const int window_x = ox + 806 - circle_w, window_y = oy + 34;
        const bool pulse = (canvas->change != 0 || canvas->all_change) &&
                           !canvas->HeldWhole(window_x, window_y, mask_round.GetW(), mask_round.GetH());
        if (window && (PaintMinimapMarks(pulse) || !minimap_window_painted)) PaintMinimapWindow();
        // The ring and the round window, kept while neither they nor the view
        // changed: the window's paints are counted.
        key = KeptDraw::Mix(KeptDraw::Mix(0x52494E47ull, uint64_t(uint32_t(ox)) << 32 | uint32_t(oy)), circle_w);
        key = KeptDraw::MixPicture(key, map_circle);
        key = KeptDraw::MixBitmap(key, mask_round);
        key = KeptDraw::Mix(key, window ? minimap_window_paints : ~0ull);
        key = KeptDraw::Mix(key, panel_toggle_b == 1 ? 150 : 255);
        if (const KeptDraw kept(canvas, &minimap_memo, key, minimap_memo, true, KeptDraw::Signs::kAll); !kept.Skip()) {
            if (map_circle.HasPicture()) DrawAt(*canvas, map_circle.sprite, ox + 800 - circle_w, oy + 24);
            if (window) {
                mask_round.SetUserData(panel_toggle_b == 1 ? 150 : 255);
                DrawAt(*canvas, mask_round, window_x, window_y, 3);
            }
        }
        if (!canvas->all_change) canvas->change = 0;
        if (changed) canvas->change = 1;
    }
    canvas->change = saved_change;
}

void WinGame::PaintMinimapWindow() {
    // (every colour black, the ring's alphas kept: as ClearColor(0), in one stretch)
    std::memset(mask_round.Pixels(), 0, size_t(mask_round.GetW()) * size_t(mask_round.GetH()) * sizeof(uint16_t));
    mask_round.SetOrigin(minimap_offset_x, minimap_offset_y);
    mask_round.Paint(minimap_canvas, 0, 0);
    mask_round.SetOrigin(0, 0);
    minimap_window_painted = true;
    ++minimap_window_paints;
}

void WinGame::DrawMapTitle(WCanvas* canvas, int right) {
    if (!window_set) return;
    const char* title = window_set->screen.map_title;
    if (!title[0]) return;
    const ViewOrigin origin = CurrentViewOrigin();
    char line[200];
    int k = 0;
    // Lines below the screen are not drawn.
    for (const char* p = title; k * 16 < 600 && (p = minimap::NextTitleLine(p, line, sizeof line)); ++k) {
        const int y = origin.y + 20 + 16 * k;
        const int visible = VisibleTextLength(line);
        DrawHudText(*canvas, HudFont::kLabel, right - 7 * visible, 20 + 16 * k, line, kWhite, false);
        hud_bitmaps[1].SetUserData(100);
        for (int j = 0; j < minimap::TitleBandSquares(visible); ++j)
            DrawAt(*canvas, hud_bitmaps[1], origin.x + right - 16 * j - 16, y, 3);
    }
}
