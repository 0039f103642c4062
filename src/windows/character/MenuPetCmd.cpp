#include "windows/character/MenuPetCmd.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "platform/Clock.h"
#include "scene/CompanionFields.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "scene/WindowStack.h"
#include "ui/DescPopup.h"
#include "ui/NoticeBanner.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "ui/UiImageButton.h"
#include "ui/UiSharedImageButton.h"
#include "windows/GameWindows.h"
#include "windows/character/PetBook.h"
#include "windows/info/MenuProgress.h"

namespace {

constexpr char kPack[] = "menu/petcmd.dat";
constexpr int kButtonSize = 22;
constexpr int kNoShortcutRowY = 526;
constexpr int kCollapsedDrop = 32;
constexpr int kBodyAlpha = 200;
constexpr int kOtherSelectorAlpha = 130;
constexpr int kTranslucent = 3;
constexpr int kCursorPerson = 2;  // the pending command waits for a person
constexpr int kCursorCell = 14;   // ... for a map cell
// Target kinds of a pet skill (its flag byte A).
constexpr int kTargetPerson = 1, kTargetNone = 2, kTargetCell = 3;
// Companion command codes (entry fields 14..19).
constexpr int kCodeAttack = 0, kCodeFollow = 1, kCodeWait = 2;
// Companion states (entry field 23).
constexpr int kStateFollow = 2, kStateWait = 3;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

bool UsableSkill(int id) { return id == 74001 || (id >= 74128 && id <= 74140) || (id >= 74223 && id <= 74243); }

GameWindows* Windows() { return g_game ? g_game->windows : nullptr; }

// The selected person as a live target: still the one clicked, and not dead.
Person* LiveSelection() {
    Person* p = g_selectedPerson;
    if (!p || p->id <= 0 || p->id != g_selectedId || p->if_die) return nullptr;
    return p;
}

uint32_t CompanionId(int entry) { return uint32_t(g_roleAttr->pets[entry][companion::kId]); }
int32_t& CompanionField(int entry, int field) { return g_roleAttr->pets[entry][field]; }

int CompanionCount() {
    if (!g_roleAttr) return 0;
    const int n = g_roleAttr->pet_count;
    return n < 0 ? 0 : (n > RoleAttr::kPetSlots ? RoleAttr::kPetSlots : n);
}

}  // namespace

MenuPetCmd::MenuPetCmd(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    blank.Load("menu/petcmd/blank.tca");
    char tip[64];
    const auto keyTip = [&tip](int line, int key) -> const char* {
        std::snprintf(tip, sizeof tip, "%s(CTRL+%d)", GbkToDisplay(GetTextLine(line)), key);
        return tip;
    };
    const auto make = [this](int cx, const char* path) {
        return std::make_unique<UiImageButton>(this, cx, 1, kButtonSize, kButtonSize, path);
    };
    attack = make(1, "menu/petcmd/attack.tca");
    attack->SetTooltip(keyTip(1573, 1));
    follow = make(26, "menu/petcmd/follow.tca");
    follow->SetTooltip(keyTip(1574, 2));
    wait = make(51, "menu/petcmd/wait.tca");
    wait->SetTooltip(keyTip(1575, 3));
    for (int s = 0; s < kSlots; ++s)
        skill_buttons[s] =
            std::make_unique<UiSharedImageButton>(this, 76 + kSlotStep * s, 1, kButtonSize, kButtonSize, &blank);
    attmode = make(151, "menu/petcmd/attmode.tca");
    attmode->SetTooltip(GbkToDisplay(GetTextLine(1576)));
    defmode = make(176, "menu/petcmd/defmode.tca");
    defmode->SetTooltip(GbkToDisplay(GetTextLine(1577)));
    pasmode = make(201, "menu/petcmd/pasmode.tca");
    pasmode->SetTooltip(GbkToDisplay(GetTextLine(1578)));
    for (int i = 0; i < kCompanions; ++i) {
        char path[32];
        std::snprintf(path, sizeof path, "menu/petcmd/%d.tca", i + 1);
        selectors[i] = std::make_unique<UiImageButton>(this, 2 + 12 * i, -kSelectorBand, 0, 0, path);
    }
    all_selector = std::make_unique<UiImageButton>(this, 200, -kSelectorBand, 0, 0, "menu/petcmd/all.tca");
    back0.Load("menu/petcmd/back0.tcb");
    back1.Load("menu/petcmd/back1.tcb");
    marker.Load("menu/petcmd/sel.tca");

    UiImageButtonBase* list[kControls] = {
        attack.get(),           follow.get(),       wait.get(),         skill_buttons[0].get(), skill_buttons[1].get(),
        skill_buttons[2].get(), attmode.get(),      defmode.get(),      pasmode.get(),          all_selector.get(),
        selectors[0].get(),     selectors[1].get(), selectors[2].get(), selectors[3].get()};
    for (int i = 0; i < kControls; ++i) {
        controls[i] = list[i];
        positions[0][i][0] = list[i]->geom.x;
        positions[0][i][1] = list[i]->geom.y;
    }
    // The vertical layout: commands in a column, selectors down the left side.
    for (int i = 0; i < kCommandControls; ++i) {
        positions[1][i][0] = 20;
        positions[1][i][1] = 2 + 24 * i;
    }
    positions[1][kAll][0] = 0;
    positions[1][kAll][1] = back1.h - 22;
    for (int i = 0; i < kCompanions; ++i) {
        positions[1][kPet1 + i][0] = 0;
        positions[1][kPet1 + i][1] = 2 + 12 * i;
    }

    const auto left = [this](UiButton& b, void (MenuPetCmd::*fn)()) {
        b.CallbackSlot::Set([this, fn](int, int) { (this->*fn)(); });
    };
    const auto right = [this](UiButton& b, void (MenuPetCmd::*fn)()) {
        b.ClickHandler::SetCallback([this, fn](int, int) { (this->*fn)(); });
    };
    left(*attack, &MenuPetCmd::OnPetCmdAttack);
    left(*follow, &MenuPetCmd::OnPetCmdFollow);
    right(*follow, &MenuPetCmd::OnPetCmdFollowAlt);
    left(*wait, &MenuPetCmd::OnPetCmdWait);
    right(*wait, &MenuPetCmd::OnPetCmdWaitAlt);
    right(*attmode, &MenuPetCmd::OnPetCmdModeAttack);
    right(*defmode, &MenuPetCmd::OnPetCmdModeDefend);
    right(*pasmode, &MenuPetCmd::OnPetCmdModePassive);
    for (int i = 0; i <= kCompanions; ++i) {
        UiButton& b = *controls[kAll + i];
        const int companion = i == 0 ? kAllCompanions : i - 1;
        const auto select = [this, companion](int, int) { OnPetCmdSelect(companion); };
        b.CallbackSlot::Set(select);
        b.ClickHandler::SetCallback(select);
    }
    // The skill buttons carry no clicks of their own: a press in the skill area
    // is the bar's (it casts), so theirs could never be reached.
    if (opened) WFile::CloseDataFile(kPack);
    Open(0);
}

MenuPetCmd::~MenuPetCmd() {
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuPetCmd::Open(int) {
    vertical = 0;
    SetShownFlag(false);
    frame_counter = 0;
    SetPos(kHomeX, kHomeY);
    // The horizontal bar is nine tiles of back0 wide, as it is drawn.
    w = kSlotStep * kCommandControls;
    h = back0.h;
    back = &back0;
    for (int& k : slot_skill) k = -1;
    if (g_game) {
        if (!g_game->shortcut_bar.bottom_row_on) y = kNoShortcutRowY;
        if (g_game->bar_lowered) y += kCollapsedDrop;
    }
    LoadSkillSlots();
    redraw = 1;
    return 1;
}

int MenuPetCmd::ShiftY(int dy) {
    SetY(y + dy);
    redraw = 1;
    return y;
}

bool MenuPetCmd::HitTest(int px, int py) {
    return px >= x && px <= x + kBarWidth && py >= y - kSelectorBand && py <= y + h;
}

bool MenuPetCmd::HitBody(int px, int py) const { return px >= x && px <= x + kBarWidth && py >= y && py <= y + h; }

bool MenuPetCmd::InSkillArea(int px, int py) const {
    return px >= x + kSkillAreaX && px <= x + kSkillAreaX + 3 * kSlotStep - 1 && py >= y && py <= y + h;
}

int MenuPetCmd::SlotAt(int px) const {
    const int s = (px - x - kSkillAreaX) / kSlotStep;
    return s < 0 ? 0 : (s >= kSlots ? kSlots - 1 : s);
}

PetSkill* MenuPetCmd::SlotSkill(int s) const {
    if (s < 0 || s >= kSlots || !slot_filled[s]) return nullptr;
    const int k = slot_skill[s];
    PetRecord* pet = ActivePet();
    if (!pet || k < 0 || k >= kPetSkillCount) return nullptr;
    return &pet->skills[size_t(k)];
}

const char* MenuPetCmd::HoverDescription() const {
    return hover_skill && PetSkillDescReady(*hover_skill) ? hover_skill->desc.c_str() : nullptr;
}

bool MenuPetCmd::DescribeSlot(int, DescPopup::Description& out) {
    out.text = HoverDescription();
    return out.text != nullptr;
}

// ---- companions ----

template <class Fn>
void MenuPetCmd::ForCommanded(Fn&& send) {
    if (!g_roleAttr) return;
    const int selected = g_roleAttr->selected_pet;
    const int count = CompanionCount();
    if (selected == kAllCompanions) {
        for (int i = 0; i < count; ++i) send(i);
    } else if (selected >= 0 && selected < count) {
        send(selected);
    }
}

void MenuPetCmd::OnPetCmdAttack() {
    // The pets do not turn on each other or on their master.
    Person* target = LiveSelection();
    if (!target || !IsAttackTarget(target)) return;
    ForCommanded([target](int i) {
        const int code = CompanionField(i, companion::kCmdCodes + kCodeAttack);
        if (target->is_player == 0)
            SendPetLine("pet %x# %d %x#\r\n", CompanionId(i), code, uint32_t(target->id));
        else
            SendPetLine("pet %x# %d %d\r\n", CompanionId(i), code, target->real_id);
    });
}

void MenuPetCmd::OnPetCmdFollow() {
    GameWindows* windows = Windows();
    if (windows && windows->progress && windows->progress->IsShown()) return;
    const int hero = g_hero ? g_hero->real_id : 0;
    ForCommanded([hero](int i) {
        SendPetLine("pet %x# %d %d\r\n", CompanionId(i), CompanionField(i, companion::kCmdCodes + kCodeFollow), hero);
        CompanionField(i, companion::kState) = kStateFollow;
    });
}

void MenuPetCmd::OnPetCmdWait() {
    const int hero = g_hero ? g_hero->real_id : 0;
    ForCommanded([hero](int i) {
        SendPetLine("pet %x# %d %d\r\n", CompanionId(i), CompanionField(i, companion::kCmdCodes + kCodeWait), hero);
    });
}

void MenuPetCmd::OnPetCmdFollowAlt() {
    ForCommanded([](int i) {
        SendPetLine("pet %x# %d\r\n", CompanionId(i), CompanionField(i, companion::kCmdCodes + kCodeFollow));
        CompanionField(i, companion::kState) = kStateFollow;
    });
}

void MenuPetCmd::OnPetCmdWaitAlt() {
    ForCommanded([](int i) {
        SendPetLine("pet %x# %d\r\n", CompanionId(i), CompanionField(i, companion::kCmdCodes + kCodeWait));
        CompanionField(i, companion::kState) = kStateWait;
    });
}

void MenuPetCmd::OnPetCmdModeAttack() {
    ForCommanded([](int i) {
        SendPetLine("pet %x# mode 1\r\n", CompanionId(i));
        CompanionField(i, companion::kMode) = 1;
    });
}

void MenuPetCmd::OnPetCmdModeDefend() {
    ForCommanded([](int i) {
        SendPetLine("pet %x# mode 2\r\n", CompanionId(i));
        CompanionField(i, companion::kMode) = 2;
    });
}

void MenuPetCmd::OnPetCmdModePassive() {
    ForCommanded([](int i) {
        SendPetLine("pet %x# mode 0\r\n", CompanionId(i));
        CompanionField(i, companion::kMode) = 0;
    });
}

void MenuPetCmd::OnPetCmdSelect(int companion) {
    if (!g_roleAttr) return;
    g_roleAttr->selected_pet = companion;
    SetSelectedSelector();
    redraw = 1;
}

void MenuPetCmd::SetSelectedSelector() {
    const int selected = g_roleAttr ? g_roleAttr->selected_pet : -1;
    if (selected == kAllCompanions)
        selected_selector = all_selector.get();
    else if (selected >= 0 && selected < kCompanions)
        selected_selector = selectors[selected].get();
    else
        selected_selector = nullptr;
}

void MenuPetCmd::SyncWithPets() {
    const int count = CompanionCount();
    if (count > 0) {
        selector_count = count + 1;
        // The bar comes with the pet, not at the player's hand: behind the
        // windows open (the pet page's own buttons stay in front of it).
        if (!IsShown()) {
            Show(true);
            SendWindowToBack(this);
        }
    } else {
        selector_count = 0;
        Show(false);
    }
    SetSelectedSelector();
    LoadSkillSlots();
}

// ---- skills ----

void MenuPetCmd::LoadSkillSlots() {
    for (int s = 0; s < kSlots; ++s) {
        slot_icons[s].Release();
        slot_filled[s] = 0;
        slot_skill[s] = -1;
    }
    hover_skill = nullptr;
    PetRecord* pet = ActivePet();
    if (!pet) return;
    int s = 0, marked = 0;
    for (int k = 0; k < kPetSkillCount && s < kSlots; ++k) {
        const int id = pet->skills[size_t(k)].skill_id;
        if (!UsableSkill(id)) continue;
        char path[48];
        std::snprintf(path, sizeof path, "menu/pic/petperform/%05d.tcb", id);
        if (slot_icons[s].Load(path) != 0) {
            std::snprintf(path, sizeof path, "menu/pic/%02d.tcb", 1);
            slot_icons[s].Load(path);
        }
        slot_filled[s] = 1;
        slot_skill[s] = k;
        if (id == auto_cast_skill) marked = s + 3;
        ++s;
    }
    // The mark of the skill that casts by itself follows that skill, and goes
    // when the skill left the bar.
    if (auto_cast_skill != 0) auto_cast_slot = marked;
    redraw = 1;
}

void MenuPetCmd::TickCooldowns() {
    if (!ActivePet()) return;
    const uint32_t now = timeGetTime();
    for (int s = 0; s < kSlots; ++s) {
        PetSkill* skill = SlotSkill(s);
        if (!skill || skill->remaining_ms == 0) continue;
        if (skill->end_time == 0) {
            skill->end_time = now + uint32_t(skill->remaining_ms);
        } else if (TimeDiff(now, skill->end_time) >= 0) {
            skill->end_time = 0;
            skill->remaining_ms = 0;
        }
    }
}

int MenuPetCmd::CountdownSeconds(int s) const {
    const PetSkill* skill = SlotSkill(s);
    if (!skill || skill->remaining_ms == 0 || skill->end_time == 0) return 0;
    const uint32_t now = timeGetTime();
    const uint32_t end = skill->end_time;
    const uint32_t last = end - uint32_t(skill->cooldown_seconds) * 1000u;
    // The wait before the last base seconds, then the base seconds themselves.
    if (TimeDiff(now, last) < 0) return int((last - now) / 1000 + 1);
    if (TimeDiff(now, end) < 0) return int((end - now) / 1000 + 1);
    return 0;
}

void MenuPetCmd::CastSlot(int s) {
    PetSkill* skill = SlotSkill(s);
    if (!skill || skill->skill_id == 0 || skill->remaining_ms != 0) return;
    const int id = skill->skill_id;
    NoticeBanner* banner = g_game ? g_game->notice_banner.get() : nullptr;
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    char command[32];
    std::snprintf(command, sizeof command, "pf5 %d", id);
    switch (skill->flag_a) {
        case kTargetPerson:
            if (Person* p = g_selectedPerson) {
                // The pet's strikes are for foes: never its master or his pets.
                if (p->if_die || !WinGame::IsSelectable(p) || !IsAttackTarget(p)) return;
                if (p->is_player == 0)
                    SendPetLine("pf5 %d %x#\r\n", id, uint32_t(p->id));
                else
                    SendPetLine("pf5 %d %d\r\n", id, p->real_id);
            } else if (cursor) {
                // The next click on a person completes the line.
                cursor->SetMode(kCursorPerson, command);
            }
            if (banner) banner->Show(skill->name.c_str());
            break;
        case kTargetNone:
            SendPetLine("pf5 %d\r\n", id);
            if (banner) banner->Show(skill->name.c_str());
            break;
        case kTargetCell:
            if (cursor) cursor->SetMode(kCursorCell, command);
            break;
        default: break;
    }
}

// ---- input ----

int MenuPetCmd::RouteOrder(UiButton* (&order)[kControls]) const {
    int n = 0;
    for (int i = 0; i < kCommandControls; ++i) order[n++] = controls[i];
    const int shown = selector_count < 0 ? 0 : (selector_count > kCompanions + 1 ? kCompanions + 1 : selector_count);
    if (selected_selector) {
        for (int i = 0; i < shown; ++i)
            if (controls[kAll + i] == selected_selector) order[n++] = selected_selector;
    }
    for (int i = 0; i < shown; ++i)
        if (controls[kAll + i] != selected_selector) order[n++] = controls[kAll + i];
    return n;
}

int MenuPetCmd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    if (InSkillArea(px, py)) {
        if (!ActivePet()) return 0;
        const int s = SlotAt(px);
        if (px < x + kSkillAreaX + kSlotStep * s || px > x + kSkillAreaX + kSlotStep * s + 24) return 1;
        CastSlot(s);
        return 1;
    }
    UiButton* order[kControls];
    const int n = RouteOrder(order);
    for (int i = 0; i < n; ++i)
        if (order[i]->OnLButtonDown(wParam, lParam)) return 1;
    return HitBody(px, py) ? 1 : 0;
}

void MenuPetCmd::ApplyLayout(int verticalLayout) {
    const int v = verticalLayout ? 1 : 0;
    for (int i = 0; i < kControls; ++i) {
        controls[i]->geom.x = positions[v][i][0];
        controls[i]->geom.y = positions[v][i][1];
        controls[i]->geom.dirty = 1;
    }
    back = v ? &back1 : &back0;
    w = v ? back->w : kSlotStep * kCommandControls;
    h = back->h;
    vertical = v;
}

int MenuPetCmd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    ApplyLayout(x < 800 - back0.w ? 0 : 1);
    UiButton* order[kControls];
    const int n = RouteOrder(order);
    for (int i = 0; i < n; ++i)
        if (order[i]->OnLButtonUp(wParam, lParam)) return 1;
    return HitBody(PointX(lParam), PointY(lParam)) ? 1 : 0;
}

int MenuPetCmd::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    PetRecord* pet = ActivePet();
    if (InSkillArea(px, py) && pet) {
        const int s = SlotAt(px);
        if (auto_cast_slot == s + 3 && auto_cast_on) {
            auto_cast_slot = auto_cast_skill = 0;
            SendPetLine("pet %x# ski %d\r\n", pet->id, 0);
            return 1;
        }
        auto_cast_slot = s + 3;
        // The server answers with the new state; the marker follows it.
        PetSkill* skill = SlotSkill(s);
        auto_cast_skill = skill ? skill->skill_id : 0;
        if (skill && skill->skill_id != 0) SendPetLine("pet %x# ski %d\r\n", pet->id, skill->skill_id);
        return 1;
    }
    UiButton* order[kControls];
    const int n = RouteOrder(order);
    for (int i = 0; i < n; ++i)
        if (order[i]->RightPress(wParam, lParam)) return 1;
    return 0;
}

int MenuPetCmd::OnRButtonUp(WPARAM wParam, LPARAM lParam) {
    UiButton* order[kControls];
    const int n = RouteOrder(order);
    for (int i = 0; i < n; ++i)
        if (order[i]->RightRelease(wParam, lParam)) return 1;
    return HitBody(PointX(lParam), PointY(lParam)) ? 1 : 0;
}

int MenuPetCmd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    if (HitBody(px, py) && cursor && !IsBusyCursorMode(cursor->CursorMode())) cursor->LeaveMode();
    if (InSkillArea(px, py) && ActivePet() && g_roleAttr && g_roleAttr->selected_pet == g_roleAttr->sheet_pet) {
        const int s = SlotAt(px);
        PetSkill* skill = SlotSkill(s);
        if (!skill) return 0;
        if (skill->skill_id != 0) {
            if (DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr) {
                popup->Clear(wParam, lParam);
                popup->slot = s + 1;
                popup->subject = this;
                popup->SetAnchor(y - kSelectorBand, y - kSelectorBand, x + kSkillAreaX + kSlotStep * s, 1);
                popup->text[0] = '\0';
            }
            hover_skill = skill;
            RequestPetSkillDesc(*skill);
        }
    }
    UiButton* order[kControls];
    const int n = RouteOrder(order);
    for (int i = 0; i < n; ++i)
        if (order[i]->OnMouseMove(wParam, lParam)) return 1;
    return HitBody(px, py) ? 1 : 0;
}

// ---- drawing ----

void MenuPetCmd::DrawMarkerAt(WCanvas* canvas, int sx, int sy, int frame) {
    DrawHudFrame(canvas, marker, frame, sx, sy);
}

void MenuPetCmd::Draw(WCanvas* canvas) {
    if (!canvas) return;
    ++frame_counter;
    const int selected = g_roleAttr ? g_roleAttr->selected_pet : -1;
    const bool sheetPetSelected = g_roleAttr && selected == g_roleAttr->sheet_pet;
    PetRecord* pet = ActivePet();
    const auto at = [this](int control, int& sx, int& sy) {
        sx = x + controls[control]->geom.x;
        sy = y + controls[control]->geom.y;
    };
    // The canvas keeps the first paint on top: markers, then buttons, then the back.
    if (selected >= 0 && selected < CompanionCount()) {
        if (marker.count > 0 && frame_counter >= 3 * marker.count) frame_counter = 0;
        const int frame = marker.count > 0 ? frame_counter / 3 : 0;
        int sx = x, sy = y;
        const int mode = CompanionField(selected, companion::kMode);
        if (mode >= 0 && mode <= 2) at(mode == 0 ? kPasMode : (mode == 1 ? kAttMode : kDefMode), sx, sy);
        DrawMarkerAt(canvas, sx, sy, frame);
        sx = x, sy = y;
        const int state = CompanionField(selected, companion::kState);
        if (state == kStateFollow || state == kStateWait) at(state == kStateFollow ? kFollow : kWait, sx, sy);
        DrawMarkerAt(canvas, sx, sy, frame);
        const int s = auto_cast_slot - 3;
        if (auto_cast_slot && auto_cast_on && s >= 0 && s < kSlots && slot_filled[s] && sheetPetSelected) {
            at(kSkill1 + s, sx, sy);
            DrawMarkerAt(canvas, sx, sy, frame);
        }
    }
    TickCooldowns();
    if (pet && sheetPetSelected) {
        for (int s = 0; s < kSlots; ++s) {
            const int secs = slot_filled[s] ? CountdownSeconds(s) : 0;
            if (secs <= 0 || !g_hudText.label) continue;
            char text[16];
            std::snprintf(text, sizeof text, "%d", secs);
            // The slots are 25 pixels apart; the numbers step 24.
            DrawText(canvas, g_hudText.label, x + 78 + 24 * s, y + 2, text, 0xFFFFFF, 0);
            DrawText(canvas, g_hudText.label, x + 79 + 24 * s, y + 3, text, 0x000000, 0);
        }
    }
    if (selected != -1) {
        for (int i = 0; i < kCommandControls; ++i) {
            const int s = i - kSkill1;
            if (s >= 0 && s < kSlots && pet && slot_filled[s] && sheetPetSelected) {
                int sx, sy;
                at(i, sx, sy);
                DrawHudPicture(canvas, slot_icons[s], sx, sy);
            } else {
                controls[i]->Render(canvas, kTranslucent, kBodyAlpha);
            }
        }
    } else {
        for (int i = 0; i < kCommandControls; ++i) {
            int sx, sy;
            at(i, sx, sy);
            DrawHudFrame(canvas, blank, 0, sx, sy);
        }
    }
    if (back) {
        if (vertical)
            DrawHudPicture(canvas, back1, x, y);
        else
            for (int i = 0; i < kCommandControls; ++i) DrawHudPicture(canvas, back0, x + kSlotStep * i, y);
    }
    const int shown = selector_count > kCompanions + 1 ? kCompanions + 1 : selector_count;
    for (int i = 0; i < shown; ++i) {
        UiImageButtonBase* b = controls[kAll + i];
        b->Render(canvas, kTranslucent, b == selected_selector ? 255 : kOtherSelectorAlpha);
    }
    redraw = 0;
}
