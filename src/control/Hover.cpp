// Hover on the game screen (WinGame::HoverGameScreen): what the pointer shows
// and asks for once no window or head-up display button took the move.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>

#include "control/MapActions.h"
#include "control/Walking.h"
#include "core/Config.h"
#include "core/Utf8.h"
#include "platform/Clock.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/GameMap.h"
#include "scene/Hover.h"
#include "scene/HudPanels.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/PictureCaches.h"
#include "scene/ShortcutBar.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ChatBox.h"
#include "ui/DescPopup.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/social/MenuOthers.h"

using namespace mapact;

using hover::IsBusyMode;

namespace {

constexpr int kStatusRowLeft = 181, kStatusRowRight = 661, kStatusStep = 24;
constexpr int kTargetIconStep = 18, kTargetIconRowGap = 19;
constexpr int kKeySlotWidth = 35, kKeySlotsPerPage = 10;
constexpr int kKeyBarTop = 563;
constexpr int kTipY = 540;
constexpr int kBlockedCursorLimitY = 548;  // below it the pointer is over the bottom bars

// The hover entry modes and the steady mode each one leads to.
struct HoverMode {
    int entry, steady;
};
constexpr HoverMode kDeadSelf{kModeDeadSelfEntry, kModeDeadSelf};
constexpr HoverMode kPickUp{kModePickUpEntry, kModePickUp};
constexpr HoverMode kTalk{kModeTalkEntry, kModeTalk};
constexpr HoverMode kLook{kModeLookEntry, kModeLook};
constexpr HoverMode kAttack{kModeAttackEntry, kModeAttack};
constexpr HoverMode kBlocked{kModeBlockedEntry, kModeBlocked};

// Enters a hover mode through its entry animation, unless the cursor shows it.
void Enter(GameCursor& c, HoverMode m) {
    if (c.mode != m.entry && c.mode != m.steady) c.SetMode(m.entry);
}

void LeaveUnlessBusy(GameCursor* c) {
    if (c && !IsBusyMode(c->mode)) c->LeaveMode();
}

// The popup shows `text` at a fixed place (whole characters, at most 499 bytes).
void ShowTip(DescPopup* popup, const char* text, int centreX, int top) {
    if (!popup) return;
    std::snprintf(popup->text, sizeof popup->text, "%s", text);
    CutHalfGbkChar(popup->text);
    popup->SetAnchor(top, top, centreX, 1);
}

// The status id of entry i of the actor's status list, 0 when its icon slot
// lies outside the table.
int32_t StatusId(const Person& p, int i) {
    const int slot = p.statuses[i].status_slot;
    return slot >= 0 && slot < kStatusIconCount ? g_statusIconIds[slot] : 0;
}

int StatusCount(const Person& p) { return std::clamp(p.status_count, int32_t(0), int32_t(Person::kStatusSlots)); }

// The entry of the status list drawn at icon column `col` of row `row` (0 the
// upper row, filled by the entries marked for it), as the HUD lays them out.
int StatusAt(const Person& p, int col, int row) {
    int seen = 0;
    for (int i = 0; i < StatusCount(p); ++i) {
        const int slot = p.statuses[i].status_slot;
        if (slot < 0 || slot >= kStatusIconCount || (p.statuses[i].top_row != 0) != (row == 0)) continue;
        if (seen++ == col) return i;
    }
    return -1;
}

// Asks for entry i's description once a second at most, or shows the one held.
bool DescribeStatus(WinGame& game, const Person& p, int i, int centreX, int top) {
    if (i < 0 || i >= StatusCount(p)) return false;
    const PersonStatus& status = p.statuses[i];
    if (status.text[0] != '\0') {
        ShowTip(game.desc_popup.get(), status.text, centreX, top);
        return true;
    }
    const uint32_t now = timeGetTime();
    if (game.status_desc_asked && int32_t(now - game.status_desc_time) <= int32_t(hover::kStatusDescInterval))
        return true;
    game.status_desc_asked = true;
    game.status_desc_time = now;
    const int32_t id = StatusId(p, i);
    if (p.is_player == 0 && !IsOwn(&p))
        SendFormatted("desc loop %x# %d", uint32_t(p.id), int(id));
    else
        SendFormatted("desc loop %d %d", int(p.real_id), int(id));
    return true;
}

}  // namespace

int WinGame::HoverGameScreen(int x, int y) {
    GameCursor* c = cursor.get();
    area_select.Follow(x, y);
    hovered_key_slot = 0;

    if (chat_box) {
        int first = 0, item = 0, third = 0;
        if (chat_box->HitTestItemLink(x, y, &first, &item, &third)) {
            LeaveUnlessBusy(c);
            if (ShiftHeld()) {
                hint_box.shown = 1;
                hint_box.anchor_x = x;
                hint_box.anchor_y = y;
                if (item != desc_item) {
                    desc_item = item;
                    windows->screen.hover_text[0] = '\0';
                    SendFormatted("desc %d %x#", first, uint32_t(item));
                }
            }
            return 1;
        }
    }
    if (hint_box.shown && x >= hint_box.anchor_x && x <= hint_box.anchor_x + 10 && y >= hint_box.anchor_y &&
        y <= hint_box.anchor_y + 10)
        return 1;
    if (chat_box) {
        int number = 0;
        if (chat_box->HitTestPlayerLink(x, y, &number, nullptr, 0)) return 1;
    }
    if (MenuOthers* bar = windows->others.get(); bar && bar->IsShown()) {
        const bool overGrid = bar->panel_mode == 1 && EmotePanel::GridPlaceAt(x, y) >= 0;
        const bool overTexts = bar->panel_mode == 2 && x >= 30 && x < 730 && y >= 50 && y < 450;
        if (overGrid || overTexts) LeaveUnlessBusy(c);
    }
    if (TeamRowAt(x, y) != -1 || PetAt(x, y) != -1) {
        LeaveUnlessBusy(c);
        return 1;
    }
    // An icon of the status row as drawn (wide icons and wrapped rows), its
    // description under it.
    StatusRowPlaces::Place icon;
    if (const int i = g_hero ? StatusRowHit(*this, *g_hero, x, y, &icon) : -1; i >= 0) {
        DescribeStatus(*this, *g_hero, i, icon.x + 10, icon.y + 42);
        return 1;
    }
    if (g_hero && x >= kStatusRowLeft && x < kStatusRowRight && y >= 2 && y < 24) {
        const int n = (x - kStatusRowLeft) / kStatusStep;
        DescribeStatus(*this, *g_hero, StatusAt(*g_hero, n, 0), kStatusStep * n + 191, 44);
        return 1;
    }
    if (IsTargetValid()) {
        if (x >= 330 && x <= 442 && y >= 2 && y <= 34) return 1;
        // The target's icons stand right of its frame, as the HUD draws them.
        const int left = 330 + (target_frame.HasPicture() ? target_frame.sprite.GetW() : 0);
        if (x >= left && y >= 2 && y < 2 + 2 * kTargetIconRowGap) {
            const int col = (x - left) / kTargetIconStep, row = (y - 2) / kTargetIconRowGap;
            const int i = StatusAt(*g_targetPerson, col, row);
            if (DescribeStatus(*this, *g_targetPerson, i, left + kTargetIconStep * col + 9, 44)) return 1;
        }
    }
    if (MenuSkill* skills = windows->skill.get(); skills && x >= 2 && x < 352 && y >= kKeyBarTop) {
        const int page = std::clamp(bound_number, 0, kHotkeyPages - 1);
        const int s = (x - 2) / kKeySlotWidth + kKeySlotsPerPage * page;
        LeaveUnlessBusy(c);
        const MenuSkill::KeySlot& slot = skills->key_slots[s];
        const int tipX = kKeySlotWidth * s - kKeySlotWidth * kKeySlotsPerPage * page;
        if (slot.HasItem()) {
            char text[sizeof slot.item_name + 32];
            const char* effect = hover::PotionEffectText(slot.item_icon);
            std::snprintf(text, sizeof text, effect ? "%.*s %s" : "%.*s",
                          int(strnlen(slot.item_name, sizeof slot.item_name)), slot.item_name, effect);
            ShowTip(desc_popup.get(), text, tipX + 33, kTipY);
            return 1;
        }
        if (!slot.Empty()) {
            hovered_key_slot = s + 1;
            if (desc_popup) desc_popup->SetAnchor(kTipY, kTipY, tipX + 39, 1);
            // An action (ids up to 1000) shows its entry's description, asked
            // for while missing.
            if (desc_popup && slot.id > 0 && slot.id <= 1000) {
                std::optional<int> a;
                if (slot.pos >= 1 && slot.pos <= MenuSkill::kActions && skills->actions[slot.pos - 1].id == slot.id)
                    a = slot.pos - 1;
                else
                    a = skills->FindAction(slot.id);
                if (a) {
                    char request[32];
                    std::snprintf(request, sizeof request, "desc pf %d\r\n", int(slot.id));
                    MenuSkill::SkillEntry& entry = skills->actions[*a];
                    ShowAskedDescription(entry.desc, sizeof entry.desc, *desc_popup, request);
                }
            }
            return 1;
        }
    }
    GameMap* map = g_personScene.map;
    int q = 0, r = 0;
    if (!map || !CellAt(x, y, &q, &r)) return 0;
    if (CtrlHeld() && g_checkMap && g_walker.block_brush > 0 && g_rightDown) {
        map->SetBlock(q, r, 0);
        g_walker.NoteBlockingEdited();
        return 1;
    }

    pointer_on_map = 1;
    HoverMapPoint(x, y);
    return 0;
}

void WinGame::HoverMapPoint(int x, int y) {
    GameCursor* c = cursor.get();
    GameMap* map = g_personScene.map;
    int q = 0, r = 0;
    if (!map || !CellAt(x, y, &q, &r)) return;
    Person* p = PersonAtPoint(x, y);
    if (p && g_clickPlayers == 0 && !IsOwn(p) && p->is_player != 0) p = nullptr;
    if (!p) {
        const CellList* cell = map->Cell(q, r);
        p = cell ? cell->extra : nullptr;
    }
    Person*& hovered = g_personScene.hover_person;
    if (hovered && hovered->id > 0 && hovered != p) {
        hovered->is_trans = 0;
        hovered->shoptrans = 0;
    }
    if (!p) {
        hovered = nullptr;
        if (c && !IsBusyMode(c->mode)) {
            // Below y 548 the bottom bar covers the ground (nothing on this
            // screen raises the HUD bar flags that would let it show there).
            if (map->GetBlock(q, r) != 0 && y < kBlockedCursorLimitY)
                Enter(*c, kBlocked);
            else
                c->LeaveMode();
        }
        return;
    }
    if (c && c->mode == kModeCellCommand2) return;
    hovered = p;
    const bool busy = !c || IsBusyMode(c->mode);
    if (p->shopflag) {
        // The sign where the click takes it (wherever the frame raised it);
        // it takes a plain click whatever pointer the last place left (an
        // item's, an attack's): only a waiting command stays.
        if (OnStallSign(*p, x, y)) {
            p->shoptrans = 1;
            if (!busy && c->mode != kModePlain) c->SetMode(kModePlain);
            return;
        }
        if (CtrlHeld() && p->is_player != 0 && !busy) {
            Enter(*c, kLook);
            p->is_trans = 1;
        }
        return;
    }
    p->is_trans = 1;
    if (busy) return;
    if (IsOwn(p)) {
        if (CtrlHeld())
            Enter(*c, kLook);
        else if (g_hero && g_hero->if_die)
            Enter(*c, kDeadSelf);
    } else if (p->iFlag == 3) {
        Enter(*c, kPickUp);
    } else if (p->cType == kNpcType) {
        Enter(*c, kTalk);
    } else if (p->is_player != 0) {
        if (CtrlHeld())
            Enter(*c, kLook);
        else if (IsSelectable(p) && !SparedByAttackMode(*p))
            Enter(*c, kAttack);
        else if (c->mode != kModePlain)
            c->SetMode(kModePlain);
    } else if (!IsAttackTarget(p)) {
        // One's own pet is no target: the sword left from a monster goes.
        if (c->mode != kModePlain) c->SetMode(kModePlain);
    } else {
        Enter(*c, kAttack);
    }
}
