// The game object's shared HUD drawing: level insignia, filled rectangles, the
// blind-area fog and the loading of the HUD's pictures.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "engine/WPixel.h"
#include "platform/Clock.h"
#include "scene/GameMap.h"
#include "scene/HudCommon.h"
#include "scene/HudPanels.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/KeptDraw.h"
#include "ui/ViewOrigin.h"

namespace {

// The box of the canvas the fog leaves open, and the square around the player
// whose cells stay visible inside it.
constexpr int kFogReachX = 10, kFogReachY = 15, kFogClear = 4;

void LoadOrEmpty(TcbImage& image, const char* path) {
    if (image.Load(path) != 0) image.Release();
}

}  // namespace

void WinGame::LoadHudPictures() {
    static constexpr const char* kLevelFiles[4] = {"menu/main/level01.tcb", "menu/main/level03.tcb",
                                                   "menu/main/level09.tcb", "menu/main/level27.tcb"};
    for (int i = 0; i < 4; ++i) LoadOrEmpty(level_icons[i], kLevelFiles[i]);
    LoadOrEmpty(blind_area, "menu/main/blindarea.tcb");
    LoadOrEmpty(leader_mark, "menu/main/leadermark.tcb");
    hud_bitmaps[0].Create(48, 32);
    hud_bitmaps[0].Clear(0);
    hud_bitmaps[1].Create(16, 16);
    hud_bitmaps[1].Clear(0);
}

void WinGame::LoadHudSkinPictures() {
    char path[64];
    std::snprintf(path, sizeof path, "menu/main/%s/status3.tcb", SkinFolder());
    LoadOrEmpty(target_frame, path);
    std::snprintf(path, sizeof path, "menu/main/%s/teamstatus.tcb", SkinFolder());
    LoadOrEmpty(team_frame, path);
    std::snprintf(path, sizeof path, "menu/main/%s/mypetstatus.tcb", SkinFolder());
    for (TcbImage& mark : pet_slot_marks) LoadOrEmpty(mark, path);
    std::snprintf(path, sizeof path, "menu/main/%s/status1.tcb", SkinFolder());
    for (TcbImage& frame : role_frames) LoadOrEmpty(frame, path);
    const bool framed = role_frames[0].HasPicture();
    g_personPaint.hud_corner_w = framed ? role_frames[0].sprite.GetW() : 0;
    g_personPaint.hud_corner_h = framed ? role_frames[0].sprite.GetH() : 0;
}

void WinGame::DrawLevelIcons(WCanvas* canvas, const Person* person, int x, int y) {
    if (!canvas || !person) return;
    const uint8_t saved = canvas->change;
    if (insignia_dirty != 0 || redraw == 1)
        RaiseChange(*canvas);
    else
        LowerChange(*canvas);
    int32_t level = person->icon_level;
    if (level > 0) {
        const ViewOrigin o = CurrentViewOrigin();
        // level27, level09, level03, level01 for the units 27, 9, 3, 1.
        const TcbImage* pictures[4] = {&level_icons[3], &level_icons[2], &level_icons[1], &level_icons[0]};
        int64_t px = int64_t(o.x) + x;
        const int64_t right = canvas->GetW();
        for (int u = 0; u < 4 && level > 0; ++u) {
            const int unit = kLevelIconUnits[u];
            while (level >= unit) {
                // A row past the canvas's right edge shows nothing more; a huge
                // level from a peer must not cost a draw per icon.
                if (px >= right) {
                    level = 0;
                    break;
                }
                DrawSprite(*canvas, Picture(pictures[u]), int(px), o.y + y);
                px += kLevelIconStep;
                level -= unit;
            }
        }
    }
    insignia_dirty = 0;
    canvas->change = saved;
}

int WinGame::MeasureLevelIcons(const Person* person, int* width) const {
    if (!person || person->icon_level <= 0) return 0;
    if (width) *width = int(std::min<int64_t>(LevelIconCount(person->icon_level) * kLevelIconStep, INT32_MAX));
    return person->icon_level;
}

void WinGame::FillRect(WCanvas* canvas, int x, int y, int width, int height, uint32_t rgb) {
    if (!canvas || width <= 0 || height <= 0) return;
    WLine line;
    if (!line.Create(width, RgbToPixel(rgb))) return;
    // Rows outside the canvas draw nothing; they are not walked.
    const int first = std::max(0, -y);
    const int last = std::min(height, canvas->GetH() - y);
    for (int i = first; i < last; ++i) {
        canvas->SetPos(x, y + i);
        canvas->Draw(line, 0);
    }
}

void WinGame::DrawBlindFog(WCanvas* canvas) {
    if (!canvas) return;
    const ViewOrigin o = CurrentViewOrigin();
    RaiseChange(*canvas);
    DrawSprite(*canvas, Picture(&blind_area), o.x + 430, o.y + 302);
    if (g_hero && map && hud_bitmaps[0].IsValid()) {
        for (int dx = kFogReachX; dx >= -kFogReachX; --dx)
            for (int dy = kFogReachY; dy >= -kFogReachY; --dy) {
                const int cx = g_hero->x + dx, cy = g_hero->y + dy;
                if (cx < 0 || cx >= map->walk_w || cy < 0 || cy >= map->walk_h) continue;
                if (std::abs(dx) <= kFogClear && std::abs(dy) <= kFogClear) continue;
                canvas->SetPos(o.x + 406 + dx * 48, o.y + (9 - dy) * 32);
                canvas->Draw(hud_bitmaps[0], 0);
            }
    }
    LowerChange(*canvas);
    struct Box {
        int x, y, w, h;
    };
    static constexpr Box kCovered[4] = {{0, 0, 992, 172}, {0, 556, 992, 172}, {0, 172, 208, 384}, {784, 172, 208, 384}};
    for (const Box& b : kCovered) {
        canvas->SetPos(b.x, b.y);
        canvas->SetOvlRect(b.w, b.h);
    }
}

void WinGame::DrawCharacterPanels(WCanvas* canvas) {
    if (!canvas) return;
    DrawStatusRow(*this, hud_state, *canvas, timeGetTime());
    DrawTargetPanel(*this, hud_state, *canvas);
    // After the target panel (in front, the canvas composing front to back):
    // the full-screen clock at the top never covers it.
    DrawHudClock(*canvas, std::time(nullptr));
    DrawTeamPanel(*this, *canvas);
}

uint64_t WinGame::RolePanelsKey(bool* animates) {
    *animates = false;
    const Person* hero = g_hero;
    const RoleAttr* role = g_roleAttr;
    const ViewOrigin o = CurrentViewOrigin();
    uint64_t key = KeptDraw::Mix(0x524F4C45ull, uint64_t(uint32_t(o.x)) << 32 | uint32_t(o.y));
    const auto mix = [&key](int64_t v) { key = KeptDraw::Mix(key, uint64_t(v)); };
    for (const WFont* font : {g_hudText.wrapped, g_hudText.plain}) key = KeptDraw::MixFont(key, font);
    // The hero's bars as the records cut them (life, energy, experience), and
    // the full pictures the pets' bars are cut from while drawing.
    for (const int i : {0, 1, 5}) key = KeptDraw::MixBitmap(key, bar_images[i]);
    for (const int i : {0, 3, 5}) key = KeptDraw::MixBitmap(key, bar_work[i]);
    for (const int i : {0, 1, 4, 5}) key = KeptDraw::MixBitmap(key, pet_bars[i]);
    for (const TcbImage* p : {&leader_mark, &level_icons[0], &level_icons[1], &level_icons[2], &level_icons[3],
                              &pet_slot_marks[0], &pet_slot_marks[1]})
        key = KeptDraw::MixPicture(key, *p);
    if (hero && role) {
        key = KeptDraw::MixText(key, role->name, sizeof role->name);
        // The bars' labels and the sect's kind of energy, as the panel reads them.
        for (const int line : {2380, 2381, 2382}) key = KeptDraw::MixText(key, GetTextLine(line), 64);
        const bool vigour = SectUsesVigour(role->sect);
        for (const int64_t v : {int64_t(vigour), int64_t(role->level), int64_t(role->team_leader), int64_t(role->hp),
                                int64_t(role->max_hp), int64_t(role->mp), int64_t(role->max_mp), int64_t(role->vigour),
                                int64_t(role->max_vigour), int64_t(hero->icon_level), int64_t(hero->face),
                                int64_t(hero->cloth), int64_t(orb_mode), int64_t(hud_state.orb_angle)})
            mix(v);
        // A low bar pulses, and the vigour orb turns towards its value, frame by frame.
        const bool life_low = !(double(role->hp) / double(role->max_hp) > 0.4);
        const bool energy_low = !vigour && !(double(role->mp) / double(role->max_mp) > 0.4);
        const bool orb_turns = orb_mode == 1 && role->max_vigour > 0 && role->vigour >= 0 &&
                               role->vigour <= role->max_vigour &&
                               hud_state.orb_angle != 360 - int(int64_t(role->vigour) * 360 / role->max_vigour);
        *animates = life_low || energy_low || orb_turns;
        key = KeptDraw::MixBitmap(key, yuanqi_back[1]);
        const bool face = hero->face >= 1 && hero->face <= 1999;
        if (const TcbImage* portrait = GetBigPortrait(face ? hero->face + 10000 : hero->cloth, 0))
            key = KeptDraw::MixPicture(key, *portrait);
        // The pets: their values, the sheet's records of them and their portraits.
        for (const int32_t v : {role->pet_count, role->selected_pet, role->sheet_pet}) mix(v);
        if (role->pet_count != 0 && role->selected_pet != -1 && role->selected_pet != 99) {
            for (const auto& pet : role->pets)
                for (const int32_t v : pet) mix(v);
            // The portraits and records of the slots the panel shows (as DrawPetPanel finds them).
            const int count = std::clamp(role->pet_count, int32_t(0), int32_t(RoleAttr::kPetSlots));
            for (int p = 0; p < count; ++p) {
                const int32_t* pet = role->pets[p];
                const int shown = (pet[26] & 0xFF) || role->selected_pet == role->sheet_pet ? p : role->selected_pet;
                if (shown >= 0 && shown < RoleAttr::kPetSlots)
                    if (const TcbImage* portrait = GetSmallPortrait(99, role->pets[shown][11]))
                        key = KeptDraw::MixPicture(key, *portrait);
                HudPetRecord rec;
                if ((pet[26] & 0xFF) && g_sheetPetRecord && g_sheetPetRecord(pet[0], &rec))
                    for (const int32_t v : {rec.life, rec.max_life, rec.energy, rec.max_energy}) mix(v);
            }
        }
    }
    return key;
}

void WinGame::DrawRolePanels(WCanvas* canvas) {
    if (!canvas) return;
    // Drawn anew only when what the panels show changed (see KeptDraw).
    bool animates = false;
    const uint64_t key = RolePanelsKey(&animates);
    if (const KeptDraw kept(canvas, &role_panels_memo, key, role_panels_memo, !animates, KeptDraw::Signs::kAll);
        !kept.Skip()) {
        DrawRolePanel(*this, hud_state, *canvas);
        DrawPetPanel(*this, *canvas);
    }
}

void WinGame::DrawRoleFrame(WCanvas* canvas) {
    if (!canvas || orb_mode < 0 || orb_mode > 1) return;
    const ViewOrigin o = CurrentViewOrigin();
    DrawSpriteAlpha(*canvas, Picture(&role_frames[orb_mode]), o.x, o.y, 255);
}

void WinGame::UpdateRoleBars(int code) { CutRoleBars(*this, code); }

void WinGame::HudPictureLanded() {
    // The work copies came whole: cut as the role's values are (all its bars,
    // as its full record does, and its experience).
    for (const int code : {163, 164}) CutRoleBars(*this, code);
    // The orb keeps its last wipe while its value stays: made again on the
    // picture that came.
    if (orb_mode == 1) ClockWipeGrey(&yuanqi_back[1], &yuanqi_back[0], hud_state.orb_angle + 1, 1);
    redraw = 1;
}
