#include "control/AutoFight.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/Walking.h"
#include "control/WorldMap.h"
#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/GameWindows.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WalkDriver.h"
#include "scene/WinGame.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/character/MenuSkill.h"

AutoHunt g_autoHunt;

namespace {

constexpr char kPack[] = "menu/autofight.dat";
constexpr char kSharePack[] = "menu/share.dat";
constexpr int kRowY = 250, kRowStep = 41, kTextRowStep = 40;
constexpr int kLeftArrowX = 555, kRightArrowX = 575, kApplyX = 610;
constexpr int kLabelX = 32, kLabelY = 245, kLabelWidth = 280, kFirstLabelLine = 2315;
constexpr uint32_t kTextColour = 0x000000;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

// The unit after a row's effect ("1.5x"). Line 97 heads the card market's amount
// column, so the unit has its own line beside the window's other texts, with a
// built-in unit when the table lacks it.
constexpr int kEffectUnitLine = 2314;
constexpr char kEffectUnitFallback[] = "倍";
const char* EffectUnit() {
    const char* s = GetTextLine(kEffectUnitLine);
    return (s && *s) ? GbkToDisplay(s) : DisplayText(kEffectUnitFallback);
}

void Wrapped(WCanvas* canvas, int x, int y, const char* text, int width) {
    if (g_hudText.wrapped)
        DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, kTextColour, width, 0);
}

}  // namespace

// ---- the settings window ----

MenuAutoFight::MenuAutoFight(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    if (back.Load("menu/autofight/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    close_button = std::make_unique<MenuButton>(this, 680, 12, 0, 0);
    close_button->LoadImage("menu/share/close.tca");
    close_button->on_click = [this] { Show(false); };
    int n = 0;
    buttons[n++] = close_button.get();
    for (int r = 0; r < kRows; ++r) {
        const int y = kRowY + kRowStep * r;
        apply_buttons[r] = std::make_unique<MenuButton>(this, kApplyX, y, 0, 0, Line(kApplyCaptionLine));
        apply_buttons[r]->LoadImage("menu/share/share_button2.tca");
        apply_buttons[r]->on_click = [this, r] { ApplySetting(r); };
        buttons[n++] = apply_buttons[r].get();
    }
    for (int r = 0; r < kRows; ++r) {
        const int y = kRowY + kRowStep * r;
        left_arrows[r] = std::make_unique<MenuButton>(this, kLeftArrowX, y, 0, 0);
        left_arrows[r]->LoadImage("menu/autofight/left.tca");
        left_arrows[r]->on_click = [this, r] { StepSetting(r, -1); };
        right_arrows[r] = std::make_unique<MenuButton>(this, kRightArrowX, y, 0, 0);
        right_arrows[r]->LoadImage("menu/autofight/right.tca");
        right_arrows[r]->on_click = [this, r] { StepSetting(r, 1); };
        buttons[n++] = left_arrows[r].get();
        buttons[n++] = right_arrows[r].get();
    }
    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuAutoFight::~MenuAutoFight() {
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

void MenuAutoFight::Show(bool flag) {
    if (flag)
        for (auto& b : apply_buttons) {
            b->state = StateButton::kNormal;
            b->geom.dirty = 1;
        }
    GameWindow::Show(flag);
}

int MenuAutoFight::Open(int) {
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    return 1;
}

void MenuAutoFight::StepSetting(int row, int delta) {
    if (row < 0 || row >= kRows) return;
    const int v = settings[row] + delta;
    settings[row] = v < kMinSetting ? kMinSetting : (v > kMaxSetting ? kMaxSetting : v);
    redraw = 1;
}

void MenuAutoFight::ApplySetting(int row) {
    if (row < 0 || row >= kRows) return;
    char line[32];
    const int n = std::snprintf(line, sizeof line, "auto %d %d\r\n", row + 1, settings[row]);
    if (send_line)
        send_line(line, n);
    else
        SendLine(line, n);
}

void MenuAutoFight::RowTexts(int row, char* number, size_t numberSize, char* product, size_t productSize) const {
    if (row < 0 || row >= kRows) return;
    std::snprintf(number, numberSize, "%d%s", settings[row], Line(2313));
    std::snprintf(product, productSize, "%.1f%s", double(float(settings[row]) * kFactors[row]), EffectUnit());
}

void MenuAutoFight::Draw(WCanvas* canvas) {
    if (!canvas) return;
    for (int i = 0; i < 6; ++i) Wrapped(canvas, x + 30, y + 36 + 24 * i, Line(2302 + i), 661);
    Wrapped(canvas, x + 27, y + 200, Line(2308), 315);
    Wrapped(canvas, x + 350, y + 210, Line(2309), 100);
    Wrapped(canvas, x + 450, y + 210, Line(2310), 150);
    for (int r = 0; r < kRows; ++r) {
        char number[64], product[64];
        RowTexts(r, number, sizeof number, product, sizeof product);
        Wrapped(canvas, x + 368, y + kRowY + kTextRowStep * r, number, 100);
        Wrapped(canvas, x + 460, y + kRowY + kTextRowStep * r, product, 100);
    }
    // The five habits' labels, one in line with each row. (The first one stood
    // apart, further right and level with its row rather than just above it.)
    for (int r = 0; r < kRows; ++r)
        Wrapped(canvas, x + kLabelX, y + kLabelY + kTextRowStep * r, Line(kFirstLabelLine + r), kLabelWidth);
    for (MenuButton* b : buttons) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (back.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

MenuButton* MenuAutoFight::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (MenuButton* b : buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuAutoFight::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam))
        b->Press(wParam, lParam);  // the click sound, then the button's press
    else
        g_dragWindow = this;
    return 1;
}

int MenuAutoFight::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuAutoFight::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (g_game && g_game->cursor && !IsBusyCursorMode(g_game->cursor->CursorMode())) g_game->cursor->LeaveMode();
    if (MenuButton* b = ButtonAt(lParam)) b->Hover(wParam, lParam);
    return 1;
}

int MenuAutoFight::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MenuAutoFight::OnKeyDown(int, LPARAM) { return 1; }

// ---- the auto-hunt ----

namespace {

bool InRanges(int id, const int (*ranges)[2], size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (id >= ranges[i][0] && id <= ranges[i][1]) return true;
    return false;
}

bool Passed(const AutoHunt::Stamp& s, uint32_t now) { return !s.set || TimeDiff(now, s.at) > 0; }
void SetStamp(AutoHunt::Stamp& s, uint32_t at) {
    s.set = true;
    s.at = at;
}

bool Alive(const Person* p) { return p && !p->if_die && p->id > 0; }

int CellDistance(int a, int b) { return std::abs(a - b); }

// The first pet's id (0 none).
int32_t FirstPetId() { return g_roleAttr ? g_roleAttr->pets[0][0] : 0; }

GameMap* Map() { return g_personScene.map; }

}  // namespace

bool AutoHunt::IsReachSkill(int id) {
    static constexpr int kRanges[][2] = {{2110, 2114}, {2116, 2116}, {2119, 2119}, {2123, 2123}, {2210, 2213},
                                         {2215, 2215}, {2310, 2316}, {2410, 2412}, {2414, 2414}, {2416, 2416},
                                         {2510, 2510}, {2512, 2517}, {2612, 2618}, {2711, 2711}, {2811, 2811},
                                         {2813, 2813}, {4231, 4237}};
    return InRanges(id, kRanges, std::size(kRanges));
}

bool AutoHunt::IsMeleeSkill(int id) {
    static constexpr int kRanges[][2] = {{2110, 2114}, {2116, 2116}, {2119, 2119}, {2123, 2123},
                                         {2210, 2213}, {2215, 2215}, {2410, 2412}, {2414, 2414},
                                         {2416, 2416}, {2510, 2510}, {2512, 2516}};
    return InRanges(id, kRanges, std::size(kRanges));
}

bool AutoHunt::On() const { return g_game && g_game->windows && g_game->windows->screen.autohunt_on; }

void AutoHunt::SetOn(bool on) {
    if (!g_game || !g_game->windows) return;
    g_game->windows->screen.autohunt_on = on ? 1 : 0;
    if (on) g_game->windows->screen.overload_count = 0;
}

void AutoHunt::Reset() {
    next_action = target_drop = cast_time = pickup_time = wander_time = target_since = step_time = Stamp{};
    last_target = nullptr;
    route_target = nullptr;
    route_target_id = 0;
}

int AutoHunt::KeySlot() const {
    const int page = g_game ? g_game->bound_number : 0;
    return 10 * (page < 0 || page >= WinGame::kHotkeyPages ? 0 : page);
}

MenuAutoFight* AutoFightSettings() {
    GameWindows* w = g_game ? g_game->windows.get() : nullptr;
    if (!w) return nullptr;
    if (!w->auto_fight) {
        w->auto_fight = std::make_unique<MenuAutoFight>(nullptr, 0, 0, 0, 0);
        w->auto_fight->Open(0);
    }
    return w->auto_fight.get();
}

bool AutoHunt::SlotSkill(HuntSkill* skill) const {
    if (hooks.slot_skill) return hooks.slot_skill(KeySlot(), skill);
    MenuSkill* skills = g_game && g_game->windows ? g_game->windows->skill.get() : nullptr;
    if (!skills) return false;
    const MenuSkill::KeySlot& k = skills->key_slots[KeySlot()];
    skill->id = k.id;
    skill->pos = k.pos;
    // The level of the skill the slot names (0 for an item or action slot).
    const MenuSkill::SkillEntry* entry = k.HasItem() ? nullptr : skills->KeySlotSkill(skills->key_slots[KeySlot()]);
    skill->level = entry ? entry->level : 0;
    return true;
}

Person* AutoHunt::Selected() const {
    if (hooks.selected) return hooks.selected();
    // A pool entry that now holds another actor is no target any more (a dead
    // one still is: the hunt waits for it to fall).
    Person* p = g_selectedPerson;
    return p && g_selectedId > 0 && p->id == g_selectedId ? p : nullptr;
}

void AutoHunt::Select(Person* p) {
    if (hooks.select) {
        hooks.select(p);
        return;
    }
    g_selectedPerson = g_targetPerson = p;
    g_selectedId = g_targetId = p ? p->id : -1;
}

void AutoHunt::SetPendingAttack(Person* p) {
    if (hooks.set_pending_attack) {
        hooks.set_pending_attack(p);
        return;
    }
    // The walk driver approaches and strikes; the walker keeps a held button
    // from walking elsewhere meanwhile.
    g_walkDriver.attack_on = p ? 1 : 0;
    g_walkDriver.attack_stage = 0;
    g_walkDriver.follow_id = p ? p->id : 0;
    g_walkDriver.follow_person = p;
    g_walker.attack_target_id = p ? p->id : 0;
}

void AutoHunt::Send(const char* text) {
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%s\r\n", text);
    if (hooks.send_line)
        hooks.send_line(line, n);
    else
        SendLine(line, n);
}

bool AutoHunt::SearchPending() const { return hooks.search_pending && hooks.search_pending(); }
bool AutoHunt::RouteSet() const { return hooks.route_set && hooks.route_set(); }

void AutoHunt::StartRoute(int x, int y) {
    if (hooks.start_route)
        hooks.start_route(x, y);
    else if (WorldMap* m = g_game && g_game->windows ? g_game->windows->world_map.get() : nullptr)
        m->StartRoute(g_roleAttr ? g_roleAttr->map_id : -1, x, y);  // far goals go by the coarse route
    else
        g_walker.WalkToCell(x, y);
}

void AutoHunt::RouteTo(Person& target) {
    if (&target == route_target && target.id == route_target_id) return;
    if (SearchPending()) return;
    if (hooks.refresh_current_map) hooks.refresh_current_map();
    StartRoute(target.x, target.y);
    route_target = &target;
    route_target_id = target.id;
}

int AutoHunt::RandomBit() { return (hooks.random_bit ? hooks.random_bit() : Rand()) & 1; }

bool AutoHunt::TargetInReach(const Person& hero) {
    HuntSkill skill;
    if (!SlotSkill(&skill) || skill.id <= 0 || skill.pos <= 0) return false;
    const Person* t = Selected();
    if (!t || !IsReachSkill(skill.id)) return false;
    if (skill.level == kLongReachLevel)
        return CellDistance(t->x, hero.x) <= kLongReach && CellDistance(t->y, hero.y) <= kLongReach;
    return CellDistance(t->end_x, hero.end_x) < 2 && CellDistance(t->end_y, hero.end_y) < 2;
}

Person* AutoHunt::ChooseHuntTarget(Person& hero) {
    const int32_t pet = FirstPetId();
    Person* nearest = nullptr;
    Person* last = nullptr;
    int best = kNearTarget;
    for (Person* p : g_persons) {
        if (!p || p->if_die || p->id <= 0 || p->id == pet || p->hidden1 || p->hidden2) continue;
        if (p->is_player != 0 || p->iFlag != 2 || (p->cType != 130 && p->cType != 131)) continue;
        last = p;
        const int d = CellDistance(p->x, hero.x) + CellDistance(p->y, hero.y);
        if (d < best) {
            best = d;
            nearest = p;
        }
    }
    Person* target = nearest ? nearest : last;
    if (!target) return nullptr;
    Select(target);
    HuntSkill skill;
    const bool melee = SlotSkill(&skill) && IsMeleeSkill(skill.id);
    if (melee || !TargetInReach(hero)) SetPendingAttack(target);
    return target;
}

void AutoHunt::ChooseAndNote(Person& hero, uint32_t now) {
    ChooseHuntTarget(hero);
    Person* t = Selected();
    if (t && t != last_target) {
        last_target = t;
        SetStamp(target_since, now);
    }
}

void AutoHunt::Wander(Person& hero, uint32_t now) {
    SetStamp(wander_time, now);
    const int x = hero.end_x + (RandomBit() ? kWanderX : -kWanderX);
    const int y = hero.end_y + (RandomBit() ? kWanderY : -kWanderY);
    ChooseHuntTarget(hero);
    if (hooks.refresh_current_map) hooks.refresh_current_map();
    if (!SearchPending()) {
        if (hooks.walk_to_point)
            hooks.walk_to_point(x, y);
        else if (WorldMap* m = g_game && g_game->windows ? g_game->windows->world_map.get() : nullptr)
            m->WalkToPoint(x, y, 0);  // far goals go by the coarse route
        else
            g_walker.WalkToCell(x, y);
    }
    SetPendingAttack(nullptr);
    Select(nullptr);
    // From the new place a target may be routed to afresh.
    route_target = nullptr;
    route_target_id = 0;
    SetStamp(next_action, now + kWanderPauseMs);
    SetStamp(target_since, now);
}

bool AutoHunt::PickUp(const Person& hero, uint32_t now) {
    const int full = g_game && g_game->windows ? g_game->windows->screen.overload_count : 0;
    GameMap* map = Map();
    if (!map || full >= kBagFullLimit || !Passed(pickup_time, now)) return false;
    for (int x = hero.x - kPickupReach; x <= hero.x + kPickupReach; ++x)
        for (int y = hero.y - kPickupReach; y <= hero.y + kPickupReach; ++y) {
            const CellList* cell = map->Cell(x, y);
            if (!cell || !cell->extra) continue;
            char text[40];
            std::snprintf(text, sizeof text, "get %d %d", x, y);
            Send(text);
            SetStamp(pickup_time, now + kPickupMs);
            return true;
        }
    return false;
}

void AutoHunt::AutoFight(Person& hero) {
    if (!On()) return;
    const uint32_t now = timeGetTime();
    // 1. The world map keeps the route the hunt walks by.
    if (g_game && g_game->windows && !g_game->windows->world_map)
        g_game->windows->world_map = std::make_unique<WorldMap>();
    g_walker.hold_walk = 0;
    // 2.
    if (next_action.set && TimeDiff(now, next_action.at) < 0) return;
    // 3. A selection is dropped every 10 s so that nearer monsters get their turn.
    if (Passed(target_drop, now)) {
        Select(nullptr);
        SetStamp(target_drop, now + kTargetDropMs);
    }
    // 4. Cast when the target is in reach.
    if (Passed(cast_time, now) && TargetInReach(hero)) {
        if (hooks.use_key_slot)
            hooks.use_key_slot(KeySlot());
        else if (g_game)
            g_game->UseKeySlot(KeySlot());
        SetStamp(cast_time, now + kCastMs);
        if (hooks.drop_route) hooks.drop_route();
        return;
    }
    // 5. Wander when the hunt got stuck on one target or found nothing for a while.
    const bool stale = target_since.set && TimeDiff(now, target_since.at) > int32_t(kStaleTargetMs);
    bool test = true;
    if ((hero.action >= 6 && hero.action <= 10) || !wander_time.set) {
        if (!stale) {
            SetStamp(wander_time, now);
            test = false;
        }
    }
    if (test && (stale || TimeDiff(now, wander_time.at) > int32_t(kWanderMs))) {
        Wander(hero, now);
        return;
    }
    // 6. Items lying close by first.
    if (PickUp(hero, now)) return;
    // 7. The target.
    Person* sel = Selected();
    if (!sel) {
        ChooseAndNote(hero, now);
    } else {
        const bool far =
            CellDistance(sel->x, hero.end_x) > kRouteReach || CellDistance(sel->y, hero.end_y) > kRouteReach;
        if (far && !RouteSet()) RouteTo(*sel);
        const bool idle = !hooks.route_idle || hooks.route_idle();
        const bool monster = Alive(sel) && sel->iFlag == 2 && sel->cType == 130;
        if (idle && g_pendingPathIndex == 0 && !monster) ChooseAndNote(hero, now);
    }
    // 8. A far target is approached by the route; a living one is left to the attack.
    sel = Selected();
    if (sel) {
        const bool far =
            CellDistance(sel->x, hero.end_x) > kRouteReach || CellDistance(sel->y, hero.end_y) > kRouteReach;
        if (!RouteSet() && far) RouteTo(*sel);
        if (Alive(sel)) return;
    }
    // 9. Nothing to fight: a random diagonal step every half second. The steps
    // keep their own time mark, so that the wander walk still comes every 20 s.
    if (TimeDiff(now, step_time.set ? step_time.at : wander_time.at) > int32_t(kStepMs) && !TargetInReach(hero)) {
        SetStamp(step_time, now);
        const int x = hero.end_x + (RandomBit() ? 1 : -1);
        const int y = hero.end_y + (RandomBit() ? 1 : -1);
        if (hooks.walk_to_cell)
            hooks.walk_to_cell(x, y);
        else
            g_walker.WalkToCell(x, y);
    }
}
