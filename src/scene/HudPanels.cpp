#include "scene/HudPanels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/TextTable.h"
#include "core/Utf8.h"
#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "scene/GameChecks.h"
#include "scene/GameWindowSet.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/PersonPaint.h"
#include "scene/PictureCaches.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "ui/DrawScope.h"
#include "ui/MenuButton.h"
#include "ui/TcbImage.h"
#include "ui/ViewOrigin.h"

std::function<bool(int32_t, HudPetRecord*)> g_sheetPetRecord;

namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kNameColour = 0xA000F3;
// The level under the portrait: a light blue with a shadow, readable on the
// dark panel (a deep blue is lost there).
constexpr uint32_t kLevelColour = 0x70B8FF;
constexpr int kBarSteps = 50;  // a peer's life bar value runs 0..50
// The labels beside the role panel's two bars (display texts; the short forms
// stand when the table has no such line).
constexpr int kLifeLabelLine = 2380, kEnergyLabelLine = 2381, kVigourLabelLine = 2382;

const char* TextOr(int line, const char* fallback) {
    const char* text = GetTextLine(line);
    return *text ? text : fallback;
}

// The bars in the game's picture tables.
enum FullBar { kFullHeroLife = 0, kFullHeroEnergy = 1, kFullTeamLife = 2, kFullTeamEnergy = 3, kFullTarget = 4 };
enum WorkBar { kWorkHeroLife = 0, kWorkTeamLife = 1, kWorkTarget = 2, kWorkHeroEnergy = 3, kWorkTeamEnergy = 4 };
constexpr int kWorkHeroExp = 5;

void DrawBitmap(WCanvas& c, const WAlphaBitmap& b, int x, int y) {
    if (!b.IsValid()) return;
    const ViewOrigin o = CurrentViewOrigin();
    c.SetPos(o.x + x, o.y + y);
    c.Draw(b, 0);
}

// A bitmap drawn blended with `alpha`; its own alpha value is put back after.
void DrawBitmapAlpha(WCanvas& c, WAlphaBitmap& b, int x, int y, int alpha) {
    if (!b.IsValid()) return;
    const int saved = b.GetUserData();
    b.SetUserData(std::clamp(alpha, 0, 255));
    const ViewOrigin o = CurrentViewOrigin();
    c.SetPos(o.x + x, o.y + y);
    c.Draw(b, 3);
    b.SetUserData(saved);
}

void DrawPicture(WCanvas& c, const TcbImage* image, int x, int y) {
    const ViewOrigin o = CurrentViewOrigin();
    DrawSprite(c, Picture(image), o.x + x, o.y + y);
}

void DrawPictureAlpha(WCanvas& c, const TcbImage* image, int x, int y, int alpha) {
    const ViewOrigin o = CurrentViewOrigin();
    DrawSpriteAlpha(c, Picture(image), o.x + x, o.y + y, alpha);
}

bool HasPicture(const TcbImage* image) { return image && image->HasPicture(); }

// Cuts the work copy from the full picture: columns [0, width), every row
// (at most kBarCutMost of each).
void CutWidth(WAlphaBitmap& work, const WAlphaBitmap& full, int width) {
    width = std::clamp(width, 0, full.GetW());
    if (width == 0) {
        work.Release();
        return;
    }
    work.Create(full, 0, 0, std::min(width, kBarCutMost), std::min(full.GetH(), kBarCutMost));
}

// Cuts the work copy from the full picture: rows [gap, height), every column
// (at most kBarCutMost of each).
void CutFromRow(WAlphaBitmap& work, const WAlphaBitmap& full, int gap) {
    gap = std::clamp(gap, 0, full.GetH());
    if (gap >= full.GetH()) {
        work.Release();
        return;
    }
    work.Create(full, 0, gap, std::min(full.GetW(), kBarCutMost), std::min(full.GetH() - gap, kBarCutMost) + gap);
}

// The portrait model of a person: its face (as 10000 + face) when it has one,
// else its clothing model.
int PortraitModel(const Person& p, bool* faceUsed) {
    *faceUsed = p.face >= 1 && p.face <= 1999;
    return *faceUsed ? p.face + 10000 : p.cloth;
}

// Bounded copy of a fixed text field that need not be terminated; a character
// the field's end cut in two is dropped.
template <size_t N>
void CopyField(char (&dst)[N], const char* src, size_t srcSize) {
    const size_t n = strnlen(src, std::min(srcSize, N - 1));
    std::memcpy(dst, src, n);
    dst[n] = '\0';
    CutHalfGbkChar(dst);
}

}  // namespace

StatusTime StatusTimeOf(const PersonStatus& st, bool held, uint32_t now) {
    StatusTime out;
    const uint32_t left = st.end_time - now;
    const uint32_t t = st.in_minutes ? left / 60000 + 1 : left / 1000 + 1;
    if (t >= 999 || held) return out;
    out.number = true;
    out.value = t;
    out.colour = t > 9 ? kGreen : kRed;
    out.blinks = t <= 9;
    return out;
}

void FormatHudClock(const std::tm& t, char* out, size_t size) {
    std::snprintf(out, size, "%02d-%02d-%02d %02d:%02d:%02d ", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour,
                  t.tm_min, t.tm_sec);
}

bool SectUsesVigour(const char* sect) {
    if (!sect) return false;
    for (int line : {92, 87}) {
        const char* name = GetTextLine(line);
        // A missing display text names no sect.
        if (name && name[0] && std::strncmp(sect, name, 4) == 0) return true;
    }
    return false;
}

int BarGap(int h, int64_t cur, int64_t max) {
    if (max <= 0 || cur >= max || h <= 0) return 0;
    const double gap = h * (1.0 - double(cur) / double(max));
    return int(std::clamp(gap, 0.0, double(h)));
}

int BarWidth(int w, int64_t cur, int64_t max) {
    if (max <= 0 || w <= 0) return 0;
    return int(std::clamp<int64_t>(int64_t(w) * std::clamp<int64_t>(cur, 0, max) / max, 0, w));
}

void DrawHudClock(WCanvas& canvas, std::time_t now) {
    // The clock shows in full screen only.
    if (!g_hudText.windowed || g_hudText.windowed()) return;
    std::tm local{};
    tzset();
    if (!localtime_r(&now, &local)) return;
    char text[48];
    FormatHudClock(local, text, sizeof text);
    RaiseChange(canvas);
    DrawHudText(canvas, HudFont::kLabel, 350, 0, text, kWhite, true);
}

namespace {

// The status row starts right of the role panel; its icons stand 24 pixels
// apart and its rows 25, or wider where a picture is wider.
constexpr int kStatusLeft = 181, kStatusTop = 2, kStatusStep = 24, kStatusRowStep = 25;
// Where the row ends without the top-right buttons (the auto-fight button's place).
constexpr int kStatusRightWithoutButtons = 542;

// A countdown over its icon, rimmed all round in black so that it reads on any
// picture (a shadow alone lets a light icon show through beside its strokes).
void DrawRimmedHudText(WCanvas& canvas, HudFont font, int x, int y, const char* text, uint32_t rgb) {
    DrawHudText(canvas, font, x, y, text, rgb, false);
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (dx != 0 || dy != 0) DrawHudText(canvas, font, x + dx, y + dy, text, 0x000000, false);
}

const TcbImage* StatusIcon(const PersonStatus& st) {
    const int slot = st.status_slot;
    const TcbImage* icon = slot >= 0 && slot < kStatusIconCount ? g_statusIconsBig[slot].get() : nullptr;
    return HasPicture(icon) ? icon : nullptr;
}

// Starts the statuses that have not started and drops those that ended (and a
// held one without a duration) from the hero's list.
void DropEndedStatuses(Person& hero, RoleAttr& role, uint32_t now) {
    int i = 0;
    while (i < std::clamp(hero.status_count, int32_t(0), int32_t(Person::kStatusSlots))) {
        PersonStatus& st = hero.statuses[i];
        const bool held = st.status_slot == role.held_status;
        if (!held && st.end_time == 0) st.end_time = now + uint32_t(st.duration) * 1000u;
        // Times wrap: a status has ended when its end lies before now.
        const bool ended = !held && int32_t(st.end_time - now) < 0;
        if (ended || (held && st.duration == 0)) {
            if (!ended) role.held_status = -1;
            st.in_minutes = 0;
            hero.RemoveStatus(i);
            continue;
        }
        ++i;
    }
}

// The row ends left of the buttons at the top right (auto-fight, auto-hunt),
// and so left of the minimap beyond them.
int StatusRowRight(const WinGame& game) {
    int right = kStatusRightWithoutButtons;
    for (const auto& b : game.main_bar_small_buttons)
        if (b) right = std::min(right, b->geom.x);
    return std::max(right, kStatusLeft + kStatusStep);
}

}  // namespace

static_assert(StatusRowPlaces::kPlaces == Person::kStatusSlots);

StatusRowPlaces PlaceStatusRow(const Person& hero, int right) {
    StatusRowPlaces out;
    const int n = std::clamp(hero.status_count, int32_t(0), int32_t(Person::kStatusSlots));
    int rowStep = kStatusRowStep;
    for (int i = 0; i < n; ++i)
        if (const TcbImage* icon = StatusIcon(hero.statuses[i])) rowStep = std::max(rowStep, int(icon->h));
    // The statuses of the first row go first; the others start on the row
    // after the last the first ones took (the second row when they fit one).
    int row = 0;
    for (const bool top : {true, false}) {
        int x = kStatusLeft, used = 0;
        for (int i = 0; i < n; ++i) {
            const PersonStatus& st = hero.statuses[i];
            const TcbImage* icon = StatusIcon(st);
            if (!icon || (st.top_row != 0) != top) continue;
            // Each icon takes at least its own width: the countdown drawn at the
            // next one's corner is never under it.
            const int width = std::max(kStatusStep, int(icon->w));
            if (used > 0 && x + int(icon->w) > right) {
                ++row;
                x = kStatusLeft;
            }
            out.place[i] = {x, kStatusTop + row * rowStep, true};
            x += width;
            ++used;
        }
        row = top ? std::max(row + (used > 0 ? 1 : 0), 1) : row;
    }
    return out;
}

int StatusRowHit(const WinGame& game, const Person& hero, int x, int y, StatusRowPlaces::Place* place) {
    const StatusRowPlaces places = PlaceStatusRow(hero, StatusRowRight(game));
    const int n = std::clamp(hero.status_count, int32_t(0), int32_t(Person::kStatusSlots));
    for (int i = 0; i < n; ++i) {
        const StatusRowPlaces::Place& at = places.place[i];
        const TcbImage* icon = StatusIcon(hero.statuses[i]);
        if (!at.shown || !icon) continue;
        if (x >= at.x && x < at.x + std::max(kStatusStep, int(icon->w)) && y >= at.y && y < at.y + int(icon->h)) {
            if (place) *place = at;
            return i;
        }
    }
    return -1;
}

void DrawStatusRow(WinGame& game, HudPanelState& s, WCanvas& canvas, uint32_t now) {
    Person* hero = g_hero;
    RoleAttr* role = g_roleAttr;
    if (!hero || !role) return;
    RaiseChange(canvas);
    DropEndedStatuses(*hero, *role, now);
    const StatusRowPlaces places = PlaceStatusRow(*hero, StatusRowRight(game));
    const int n = std::clamp(hero->status_count, int32_t(0), int32_t(Person::kStatusSlots));
    for (int i = 0; i < n; ++i) {
        const StatusRowPlaces::Place& at = places.place[i];
        const TcbImage* icon = StatusIcon(hero->statuses[i]);
        if (!at.shown || !icon) continue;
        const PersonStatus& st = hero->statuses[i];
        const bool held = st.status_slot == role->held_status;
        const int x = at.x, y = at.y;
        char text[16];
        if (role->vip_flag != 0 && role->held_status_count > 0 && held) {
            std::snprintf(text, sizeof text, "%d", int(role->held_status_count));
            DrawHudText(canvas, HudFont::kWrapped, x + 15, y + 10, text, kGreen, true);
        }
        const StatusTime t = StatusTimeOf(st, held, now);
        if (t.number) {
            std::snprintf(text, sizeof text, "%u", t.value);
            DrawRimmedHudText(canvas, HudFont::kWrapped, x, y, text, t.colour);
        }
        if (!t.blinks || s.status_blink_tick <= 11) DrawPicture(canvas, icon, x, y);
        s.status_blink_tick = s.status_blink_tick >= 23 ? 0 : s.status_blink_tick + 1;
    }
}

void DrawTargetPanel(WinGame& game, HudPanelState& s, WCanvas& canvas) {
    if (!IsTargetValid()) return;
    Person& t = *g_targetPerson;
    const uint8_t saved = canvas.change;
    if (++s.target_panel_tick > 9 || game.redraw == 1) {
        s.target_panel_tick = 0;
        RaiseChange(canvas);
    } else {
        LowerChange(canvas);
    }
    char name[sizeof t.charname + 1];
    CopyField(name, t.charname, sizeof t.charname);
    DrawHudText(canvas, HudFont::kWrapped, 373, 12, name, kNameColour, false);

    // A peer's life value is out of 50; NPCs always show a whole bar. The width
    // never exceeds the picture, whatever the value says.
    const WAlphaBitmap& full = game.bar_images[kFullTarget];
    const int width = t.cloth == 99 && t.cType == 128 ? full.GetW() : BarWidth(full.GetW(), t.life_bar, kBarSteps);
    CutWidth(game.bar_work[kWorkTarget], full, width);
    DrawBitmap(canvas, game.bar_work[kWorkTarget], 368, 29);

    bool faceUsed = false;
    const int model = PortraitModel(t, &faceUsed);
    const TcbImage* portrait = game.GetSmallPortrait(model, t.hair);
    if (HasPicture(portrait)) {
        if (t.cloth != 99 && faceUsed)
            DrawPicture(canvas, portrait, 334, 0);
        else
            DrawPicture(canvas, portrait, 332, 3);
    }
    DrawPicture(canvas, &game.target_frame, 330, 2);
    const ViewOrigin o = CurrentViewOrigin();
    const int frameW = HasPicture(&game.target_frame) ? game.target_frame.sprite.GetW() : 0;
    t.DrawStatusIcons(&canvas, o.x + 330 + frameW, o.y + 2, 18, 19);
    game.DrawLevelIcons(&canvas, &t, 365, 33);
    LowerChange(canvas);
    if (saved) RaiseChange(canvas);
}

void DrawTeamPanel(WinGame& game, WCanvas& canvas) {
    const TeamModel* team = game.window_set ? game.window_set->team.get() : nullptr;
    if (!team || !game.in_team || !game.chat_follows_newest) return;
    RaiseChange(canvas);
    const ViewOrigin o = CurrentViewOrigin();
    // The members stand under the role panel: at 105, or below a taller frame.
    const TcbImage& roleFrame = game.role_frames[game.orb_mode == 1 ? 1 : 0];
    int y0 = std::max(105, HasPicture(&roleFrame) ? roleFrame.sprite.GetH() : 0);
    for (int i = 0; i < TeamModel::kMembers && team->member_ids[i] != 0; ++i) {
        const int32_t id = team->member_ids[i];
        if (g_hero && id == g_hero->real_id) continue;  // the player takes no place
        const TeamModel::Member& m = team->members[i];
        if (i == 0) DrawPicture(canvas, &game.leader_mark, 27, y0 + 7);
        char name[sizeof m.name + 1];
        CopyField(name, m.name, sizeof m.name);
        char text[64];
        const int len =
            std::clamp(std::snprintf(text, sizeof text, "%s(%d)", name, int(m.level)), 0, int(sizeof text) - 1);
        DrawHudText(canvas, HudFont::kWrapped, 54 + (75 - 7 * len) / 2, y0 + 10, text, kNameColour, false);
        if (m.max_life > 0) {
            const WAlphaBitmap& full = game.bar_images[kFullTeamLife];
            CutWidth(game.bar_work[kWorkTeamLife], full, BarWidth(full.GetW(), m.life, m.max_life));
            DrawBitmap(canvas, game.bar_work[kWorkTeamLife], 9, y0 + 54);
        }
        if (m.max_energy > 0) {
            const WAlphaBitmap& full = game.bar_images[kFullTeamEnergy];
            CutWidth(game.bar_work[kWorkTeamEnergy], full, BarWidth(full.GetW(), m.energy, m.max_energy));
            DrawBitmap(canvas, game.bar_work[kWorkTeamEnergy], 9, y0 + 60);
        }
        for (Person* p : g_persons)
            if (p && p->id != -1 && p->real_id == id) {
                p->DrawStatusIcons(&canvas, o.x + 50, o.y + y0 + 30, 18, 19);
                break;
            }
        DrawPicture(canvas, &game.team_frame, 6, y0);
        const bool small = m.portrait < 10000;
        const TcbImage* portrait = game.GetSmallPortrait(small ? m.portrait + 10000 : m.portrait, 0);
        if (HasPicture(portrait)) DrawPicture(canvas, portrait, 10, small ? y0 + 10 : y0 + 17);
        y0 += 70;
    }
}

void DrawRolePanel(WinGame& game, HudPanelState& s, WCanvas& canvas) {
    Person* hero = g_hero;
    RoleAttr* role = g_roleAttr;
    if (!hero || !role) return;
    const uint8_t saved = canvas.change;
    if (++s.role_panel_tick > 5 || game.redraw == 1) {
        s.role_panel_tick = 0;
        RaiseChange(canvas);
    } else {
        LowerChange(canvas);
    }
    char text[32];
    char name[sizeof role->name + 1];
    CopyField(name, role->name, sizeof role->name);
    DrawHudText(canvas, HudFont::kWrapped, 84 + 3 * (14 - int(std::strlen(name))), 24, name, kWhite, false);
    const int levelLen = std::snprintf(text, sizeof text, "%d", int(role->level));
    DrawHudText(canvas, HudFont::kWrapped, 29 - (7 * levelLen) / 2, 83, text, kLevelColour, true);
    if (role->team_leader) DrawPicture(canvas, &game.leader_mark, 10, 5);

    const bool vigour = SectUsesVigour(role->sect);
    const WAlphaBitmap& lifeFull = game.bar_images[kFullHeroLife];
    const WAlphaBitmap& energyFull = game.bar_images[kFullHeroEnergy];
    WAlphaBitmap& lifeWork = game.bar_work[kWorkHeroLife];
    WAlphaBitmap& energyWork = game.bar_work[kWorkHeroEnergy];
    int lifeGap = role->hp <= role->max_hp ? BarGap(lifeFull.GetH(), role->hp, role->max_hp) : 0;
    if (lifeWork.GetH() == lifeFull.GetH()) lifeGap = 0;
    const int64_t cur2 = vigour ? role->vigour : role->mp, max2 = vigour ? role->max_vigour : role->max_mp;
    int energyGap = cur2 <= max2 ? BarGap(energyFull.GetH(), cur2, max2) : 0;
    if (energyWork.GetH() == energyFull.GetH()) energyGap = 0;

    DrawHudText(canvas, HudFont::kPlain, 80, 59, TextOr(kLifeLabelLine, "KH"), kWhite, false);
    // A life of 40 % or less pulses (alpha 100 .. 240); no maximum counts as low.
    const double lifeShare = double(role->hp) / double(role->max_hp);
    if (lifeShare > 0.4) {
        DrawBitmap(canvas, lifeWork, 72, 50 + lifeGap);
    } else {
        RaiseChange(canvas);
        DrawBitmapAlpha(canvas, lifeWork, 72, 50 + lifeGap, 10 * s.life_pulse);
        if (++s.life_pulse >= 25) s.life_pulse = 10;
    }
    if (vigour)
        DrawHudText(canvas, HudFont::kPlain, 51, 85, TextOr(kVigourLabelLine, "NK"), kWhite, false);
    else
        DrawHudText(canvas, HudFont::kPlain, 53, 87, TextOr(kEnergyLabelLine, "PL"), kWhite, false);
    const double energyShare = double(role->mp) / double(role->max_mp);
    if (vigour || energyShare > 0.4) {
        DrawBitmap(canvas, energyWork, 44, 78 + energyGap);
    } else {
        RaiseChange(canvas);
        DrawBitmapAlpha(canvas, energyWork, 44, 78 + energyGap, 10 * s.energy_pulse);
        if (++s.energy_pulse >= 25) s.energy_pulse = 10;
    }
    DrawBitmap(canvas, game.bar_work[kWorkHeroExp], 84, 12);

    bool faceUsed = false;
    const int model = PortraitModel(*hero, &faceUsed);
    const TcbImage* portrait = game.GetBigPortrait(model, 0);
    if (HasPicture(portrait)) DrawPicture(canvas, portrait, faceUsed ? 12 : 17, faceUsed ? 0 : 22);
    LowerChange(canvas);
    if (saved) RaiseChange(canvas);

    if (game.orb_mode == 1 && role->max_vigour > 0 && role->vigour >= 0 && role->vigour <= role->max_vigour) {
        game.orb_target = 360 - int(int64_t(role->vigour) * 360 / role->max_vigour);
        if (s.orb_angle < game.orb_target)
            ++s.orb_angle;
        else if (s.orb_angle > game.orb_target)
            s.orb_angle = std::max(s.orb_angle - 4, game.orb_target);
        DrawScope scope(&canvas);
        if (s.orb_angle == game.orb_target) {
            LowerChange(canvas);  // the last wipe stays
        } else {
            ClockWipeGrey(&game.yuanqi_back[1], &game.yuanqi_back[0], s.orb_angle + 1, 1);
            RaiseChange(canvas);
        }
        DrawBitmapAlpha(canvas, game.yuanqi_back[1], 14, 20, 255);
    }
    game.DrawLevelIcons(&canvas, hero, 108, 47);
}

void DrawPetPanel(WinGame& game, WCanvas& canvas) {
    RoleAttr* role = g_roleAttr;
    if (!role || role->pet_count == 0 || role->selected_pet == -1 || role->selected_pet == 99) return;
    const int count = std::clamp(role->pet_count, int32_t(0), int32_t(RoleAttr::kPetSlots));
    for (int p = 0; p < count; ++p) {
        const int32_t* pet = role->pets[p];
        if (pet[26] & 0xFF) {
            // The left slot: the character sheet's record of this pet.
            HudPetRecord rec;
            if (!g_sheetPetRecord || !g_sheetPetRecord(pet[0], &rec)) continue;
            const int lifeGap = BarGap(game.pet_bars[0].GetH(), rec.life, rec.max_life);
            const int energyGap = BarGap(game.pet_bars[1].GetH(), rec.energy, rec.max_energy);
            CutFromRow(game.pet_bars[2], game.pet_bars[0], lifeGap);
            CutFromRow(game.pet_bars[3], game.pet_bars[1], energyGap);
            DrawBitmap(canvas, game.pet_bars[2], 110, 79 + lifeGap);
            DrawBitmap(canvas, game.pet_bars[3], 129, 79 + energyGap);
            const TcbImage* portrait = game.GetSmallPortrait(99, pet[11]);
            if (HasPicture(portrait)) DrawPicture(canvas, portrait, 109, 96);
            DrawPictureAlpha(canvas, &game.pet_slot_marks[0], 104, 65, 255);
        } else {
            // The right slot: the selected pet's portrait and two values of 50.
            const int shown = role->selected_pet == role->sheet_pet ? p : role->selected_pet;
            if (shown >= 0 && shown < RoleAttr::kPetSlots) {
                const TcbImage* portrait = game.GetSmallPortrait(99, role->pets[shown][11]);
                if (HasPicture(portrait)) DrawPicture(canvas, portrait, 169, 96);
            }
            const auto gapOf = [](int h, int32_t v) {
                if (v > 49) return 0;
                return int(std::clamp(h * (1.0 - v * 0.02), 0.0, double(h)));
            };
            const int gap1 = gapOf(game.pet_bars[4].GetH(), pet[20]);
            const int gap2 = gapOf(game.pet_bars[5].GetH(), pet[21]);
            CutFromRow(game.pet_bars[6], game.pet_bars[4], gap1);
            CutFromRow(game.pet_bars[7], game.pet_bars[5], gap2);
            DrawBitmap(canvas, game.pet_bars[6], 169, 79 + gap1);
            DrawBitmap(canvas, game.pet_bars[7], 188, 79 + gap2);
            DrawPictureAlpha(canvas, &game.pet_slot_marks[1], 163, 65, 255);
        }
    }
}

void CutRoleBars(WinGame& game, int code) {
    RoleAttr* role = g_roleAttr;
    if (!role) return;
    const auto fillFromBottom = [](WAlphaBitmap& work, const WAlphaBitmap& full, int64_t cur, int64_t max) {
        const int h = full.GetH();
        if (cur > max) {
            CutFromRow(work, full, 0);
            return;
        }
        CutFromRow(work, full, int(h - int64_t(h) * std::max<int64_t>(cur, 0) / max));
    };
    const auto life = [&] {
        if (role->max_hp > 0)
            fillFromBottom(game.bar_work[kWorkHeroLife], game.bar_images[kFullHeroLife], role->hp, role->max_hp);
    };
    const auto energy = [&](bool fromMana) {
        WAlphaBitmap& work = game.bar_work[kWorkHeroEnergy];
        const WAlphaBitmap& full = game.bar_images[kFullHeroEnergy];
        if (SectUsesVigour(role->sect)) {
            if (role->max_vigour > 0 && role->vigour <= role->max_vigour)
                fillFromBottom(work, full, role->vigour, role->max_vigour);
            else
                CutFromRow(work, full, 0);
        } else if (fromMana && role->max_mp > 0) {
            fillFromBottom(work, full, role->mp, role->max_mp);
        }
    };
    const auto experience = [&] {
        const WAlphaBitmap& full = game.bar_images[kWorkHeroExp];
        const int w = full.GetW();
        const uint32_t exp = uint32_t(role->exp), need = uint32_t(std::max<int32_t>(role->next_level_exp, 1));
        int64_t width = w;
        if (exp < need) width = exp < 100000 ? int64_t(w) * exp / need : int64_t(w) * (exp / 100) / (need / 100);
        CutWidth(game.bar_work[kWorkHeroExp], full, int(std::clamp<int64_t>(width, 0, w)));
    };
    switch (code) {
        case 20:
        case 21: life(); break;
        case 22:
        case 23:
            if (!game.mp_bar_shows_vigour && role->max_mp > 0)
                fillFromBottom(game.bar_work[kWorkHeroEnergy], game.bar_images[kFullHeroEnergy], role->mp,
                               role->max_mp);
            break;
        case 31: game.mp_bar_shows_vigour = role->max_vigour > 0 ? 1 : 0; [[fallthrough]];
        case 30:
            if (SectUsesVigour(role->sect)) energy(false);
            break;
        case 40:
        case 44:
        case 164: experience(); break;
        case 163:
            life();
            energy(true);
            break;
        default: break;
    }
}
