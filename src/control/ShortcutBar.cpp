#include "scene/ShortcutBar.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "control/SkillUse.h"
#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/CellHover.h"
#include "scene/GameCursor.h"
#include "scene/HeldItem.h"
#include "scene/HudBars.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/NoticeBanner.h"
#include "ui/TcaAnimation.h"
#include "ui/TextDraw.h"
#include "ui/TextRenderer.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuSkill.h"

namespace {

constexpr const char* kPetOnlyNotice = "This place only can be put Pet Item";
constexpr const char* kNoExchangeNotice = "Can not to be exchange";
constexpr int kPetItemKinds[] = {9, 10, 11, 26};
constexpr int kBusyModes[] = {2, 3, 4, 5, 8, 14, 16, 17, 19, 20, 21, 22, 23, 32, 33, 34, 35, 55, 57, 67, 69};
constexpr int kItemDragMode = 16, kSkillDragMode = 17, kActionDragMode = 21;
constexpr int kBarItemDrag = 33, kBarSkillDrag = 34, kBarActionDrag = 35;

bool IsBusy(int mode) { return std::find(std::begin(kBusyModes), std::end(kBusyModes), mode) != std::end(kBusyModes); }
bool IsKeySlotDrag(int mode) { return mode == 19 || mode == 20 || mode == 22; }

GameCursor* Cursor() { return g_game ? g_game->cursor.get() : nullptr; }
int CursorMode() { return Cursor() ? Cursor()->mode : 0; }
void EndDrag() {
    if (GameCursor* c = Cursor()) c->SetMode(0);
}
MenuSkill* Skills() { return g_game && g_game->windows ? g_game->windows->skill.get() : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }
bool ShiftHeld() { return g_keyMods && g_keyMods->shift; }
void Notice(const char* text) {
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(text);
}

int KeyPage() {
    const int page = g_game ? g_game->bound_number : 0;
    return std::clamp(page, 0, WinGame::kHotkeyPages - 1);
}

template <typename... Args>
void ShowDescription(char* desc, size_t cap, DescPopup& popup, const char* request, Args... args) {
    char line[64];
    if (std::snprintf(line, sizeof line, request, args...) <= 0) line[0] = 0;
    ShowAskedDescription(desc, cap, popup, line);
}

}  // namespace

// ---------------------------------------------------------------- keys and use

bool ShortcutBar::UseSkillSlot(int s) {
    skills::SkillEntry* r = SkillRecord(s);
    if (!r || r->id <= 0) return false;
    // A cooling skill does nothing, not even its close-combat follow-up.
    if (SkillCooling(r) || !g_game) return false;
    g_game->UseSkill(id[s], r->level);
    g_game->shortcut_skill = {id[s], r->level};
    return true;
}

void ShortcutBar::UseSlot(int s) {
    switch (kind[s]) {
        case kAction:
            if (MenuSkill* skills = Skills()) skills->UseSkill(row[s]);
            break;
        case kItem:
            if (IsPetSlot(s))
                UsePetItem(name[s]);
            else if (g_game)
                g_game->UseItemByName(name[s]);
            break;
        case kSkill: UseSkillSlot(s); break;
        default: break;
    }
}

void ShortcutBar::Activate(int slot) {
    if (!Visible(slot)) return;
    dirty = 1;
    if (g_game) {
        g_game->slot_used = 0;
        g_game->slot_in_use = -1;
        g_game->shortcut_skill = {};
    }
    if (kind[slot] != kSkill) {
        UseSlot(slot);
        return;
    }
    const skills::SkillEntry* r = SkillRecord(slot);
    if (!UseSkillSlot(slot) || !g_game) return;
    if (IsCloseCombatSkill(r->id)) FollowCloseCombatTarget(*g_game);
}

void ShortcutBar::UsePetItem(const char* item) {
    dirty = 1;
    ItemBag* bag = Bag();
    if (!bag || !item) return;
    const int slot = BestBagSlot(*bag, item);
    if (slot < 0) return;
    if (!g_game->windows || !g_game->windows->person) return;
    // The summoned pet and the one chosen on the pet page, from the sheet's own records.
    const MenuPerson& sheet = *g_game->windows->person;
    std::optional<int32_t> companion, selected;
    const int out = sheet.active_pet;
    if (out >= 0 && out < sheet.OwnPetCount() && out < int(sheet.pets.size()))
        companion = int32_t(sheet.pets[size_t(out)].id);
    if (const PetRecord* chosen = sheet.SelectedPet()) selected = int32_t(chosen->id);
    SendPetItemLine(bag->id[slot], companion, selected);
}

void ShortcutBar::SendPetItemLine(int32_t item_id, std::optional<int32_t> companion, std::optional<int32_t> selected) {
    if (!companion && !selected) return;
    // A summoned pet without a pet chosen on the pet page goes out as pet 0.
    const int32_t pet = companion ? (selected ? *companion : 0) : *selected;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "use %x# pet %x#\r\n", unsigned(item_id), unsigned(pet));
    if (n > 0) SendLine(line, n);
}

// ---------------------------------------------------------------- mouse

int ShortcutBar::OnLButtonDown(WPARAM, LPARAM lParam) {
    dirty = 1;
    const int s = HitSlot(lParam);
    if (s < 0) return 0;
    GameCursor* cursor = Cursor();
    const int mode = CursorMode();
    MenuSkill* skills = Skills();
    switch (mode) {
        case kSkillDragMode: {
            if (IsPetSlot(s) || !skills || !cursor) return 1;
            if (skills->page_kind != 1 && skills->page_kind != 2) return 1;
            // The drag carries the skill's id: a skill removed meanwhile binds nothing.
            const int t = skills->page_kind - 1, v = cursor->drag_id;
            const auto at = v > 0 ? skills->FindSkillIn(t, v) : std::nullopt;
            if (!at) {
                EndDrag();
                return 1;
            }
            EmptySlot(s);
            kind[s] = kSkill;
            id[s] = v;
            table[s] = t;
            row[s] = at->group;
            column[s] = at->skill;
            EndDrag();
            SendKey(s + kFirstKey, id[s]);
            return 1;
        }
        case kItemDragMode: {
            ItemBag* bag = Bag();
            if (!bag || !cursor) return 1;
            HeldItem held;
            const int b = ReadHeldItem(*cursor, *bag, held) ? held.slot : -1;
            if (IsPetSlot(s)) {
                const int k = bag->GetKind(b);
                const bool pet_item =
                    std::find(std::begin(kPetItemKinds), std::end(kPetItemKinds), k) != std::end(kPetItemKinds);
                if (!bag->HasItem(b) || !pet_item) {
                    EndDrag();
                    Notice(kPetOnlyNotice);
                    return 1;
                }
            }
            if (b < 0 || b >= ItemBag::kBagSlots || !bag->HasItem(b)) return 1;
            ForgetName(bag->name[b], s);
            EmptySlot(s);
            kind[s] = kItem;
            skills::CopyText(bag->name[b], name[s]);
            count[s] = bag->CountSameName(b);
            icon[s] = bag->GetIconId(b);
            bag_slot[s] = b;
            item_id[s] = bag->id[b];
            LoadItemIcon(icon[s]);
            EndDrag();
            SendKey(s + kFirstKey, name[s]);
            return 1;
        }
        case kActionDragMode: {
            if (IsPetSlot(s) || !skills || !cursor) return 1;
            const int v = cursor->drag_id;
            const std::optional<int> n = v > 0 ? skills->FindAction(v) : std::nullopt;
            if (!n) {
                EndDrag();
                return 1;
            }
            EmptySlot(s);
            kind[s] = kAction;
            id[s] = v;
            row[s] = *n;
            EndDrag();
            SendKey(s + kFirstKey, id[s]);
            return 1;
        }
        case kBarItemDrag:
        case kBarSkillDrag:
        case kBarActionDrag: {
            const int t = cursor ? cursor->drag_id : -1;
            if (IsPetSlot(s) == IsPetSlot(t))
                SwapSlots(s, t);
            else
                Notice(kNoExchangeNotice);
            EndDrag();
            return 1;
        }
        default: break;
    }
    if (IsKeySlotDrag(mode)) {
        int k = -1;
        if (!cursor || std::sscanf(cursor->command, "%d", &k) != 1) k = -1;
        // The cursor carries the key number; the key slot is one less.
        TakeFromKeySlot(s, k - 1);
        return 1;
    }
    if (IsBusy(mode)) return 1;
    if (kind[s] == kEmpty) return 1;
    if (ShiftHeld()) {
        if (cursor) {
            cursor->SetMode(kind[s] == kAction ? kBarActionDrag : (kind[s] == kItem ? kBarItemDrag : kBarSkillDrag));
            cursor->drag_id = s;
        }
        return 1;
    }
    UseSlot(s);
    return 1;
}

int ShortcutBar::OnRButtonDown(WPARAM, LPARAM lParam) {
    dirty = 1;
    const int s = HitSlot(lParam);
    if (s < 0) return 0;
    if (!IsBusy(CursorMode())) UseSlot(s);
    return 1;
}

int ShortcutBar::OnHover(WPARAM wParam, LPARAM lParam) {
    hovered = -1;
    const int s = HitSlot(lParam);
    if (s < 0) return 0;
    if (GameCursor* cursor = Cursor(); cursor && !IsBusy(cursor->mode)) cursor->LeaveMode();
    DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr;
    if (!popup) return 1;
    auto anchor = [&](int subject) {
        popup->slot = subject;
        popup->SetAnchor(y[s] - 20, y[s] - 20, x[s], 1);
        popup->text[0] = 0;
    };
    switch (kind[s]) {
        case kAction: {
            MenuSkill* skills = Skills();
            popup->Clear(wParam, lParam);
            anchor(row[s] + 1);
            hovered = s;
            if (skills && row[s] >= 0 && row[s] < MenuSkill::kActions) {
                skills::SkillEntry& a = skills->actions[row[s]];
                ShowDescription(a.desc, sizeof a.desc, *popup, "desc pf %d\r\n", int(id[s]));
            }
            break;
        }
        case kItem: {
            // The item the slot was bound to, wherever it lies now; nothing once it is gone.
            ItemBag* bag = Bag();
            const int b = BoundBagSlot(s);
            if (!bag || b < 0) {
                popup->Clear(wParam, lParam);
                break;
            }
            anchor(b + 1);
            ShowDescription(bag->desc[b], ItemBag::kDescSize, *popup, "desc %x#\r\n", unsigned(bag->id[b]));
            break;
        }
        case kSkill: {
            popup->Clear(wParam, lParam);
            skills::SkillEntry* r = SkillRecord(s);
            if (!r || r->id <= 0) break;
            anchor(column[s] + 1);
            hovered = s;
            ShowDescription(r->desc, sizeof r->desc, *popup, "desc pf %d\r\n", int(r->id));
            break;
        }
        default: break;
    }
    return 1;
}

// ---------------------------------------------------------------- bindings

void ShortcutBar::SwapSlots(int a, int b) {
    if (!Valid(a) || !Valid(b) || a == b) return;
    std::swap(kind[a], kind[b]);
    std::swap(id[a], id[b]);
    std::swap(table[a], table[b]);
    std::swap(row[a], row[b]);
    std::swap(column[a], column[b]);
    std::swap(count[a], count[b]);
    std::swap(bag_slot[a], bag_slot[b]);
    std::swap(item_id[a], item_id[b]);
    std::swap(icon[a], icon[b]);
    std::swap(name[a], name[b]);
    for (int s : {a, b}) {
        if (id[s] != 0) SendKey(s + kFirstKey, id[s]);
        if (name[s][0]) SendKey(s + kFirstKey, name[s]);
    }
    dirty = 1;
}

void ShortcutBar::BindById(int slot, int skill_id) {
    if (!Valid(slot)) return;
    dirty = 1;
    MenuSkill* skills = Skills();
    if (!skills) return;
    if (skill_id == 0) {
        // "0" is the server's word for an empty key.
        EmptySlot(slot);
        return;
    }
    if (skill_id < skills::kFirstSkillId) {
        const auto a = skills->FindAction(skill_id);
        if (!a) return;
        EmptySlot(slot);
        kind[slot] = kAction;
        id[slot] = skill_id;
        row[slot] = *a;
        return;
    }
    const auto p = skills->FindSkill(skill_id);
    if (!p) return;
    EmptySlot(slot);
    kind[slot] = kSkill;
    id[slot] = skill_id;
    table[slot] = p->table;
    row[slot] = p->group;
    column[slot] = p->skill;
}

void ShortcutBar::UpdateItemCount(const char* item, int total) {
    if (!item) return;
    for (int s = 0; s < kSlots; ++s) {
        if (kind[s] != kItem || std::strcmp(name[s], item) != 0) continue;
        if (total == 0)
            ClearSlot(s);
        else
            count[s] = total;
        dirty = 1;
        return;
    }
}

void ShortcutBar::SwapBagSlots(int a, int b) {
    for (int s = 0; s < kSlots; ++s) {
        if (kind[s] != kItem) continue;
        if (bag_slot[s] == a)
            bag_slot[s] = b;
        else if (bag_slot[s] == b)
            bag_slot[s] = a;
    }
    dirty = 1;
}

void ShortcutBar::MoveToKeySlot(int slot, int k) {
    MenuSkill* skills = Skills();
    if (!Valid(slot) || k < 0 || k >= MenuSkill::kKeySlots || !skills) return;
    MenuSkill::KeySlot& key = skills->key_slots[k];
    if (key.id != 0 || key.item_name[0]) SendKey(k + 1, int32_t(0));
    key = MenuSkill::KeySlot{};
    switch (kind[slot]) {
        case kSkill:
            key.id = id[slot];
            key.type = table[slot] == 1 ? 2 : 0;
            key.pos = column[slot] + row[slot] * 100 + 1;
            SendKey(k + 1, key.id);
            break;
        case kItem: {
            const int first = KeyPage() * WinGame::kHotkeysPerPage;
            for (int s = first; s < first + WinGame::kHotkeysPerPage; ++s)
                if (s != k && skills->key_slots[s].item_icon == icon[slot] && skills->key_slots[s].HasItem())
                    skills->ClearHotkey(s);
            skills::CopyText(name[slot], key.item_name);
            key.item_icon = icon[slot];
            key.item_count = count[slot];
            // The key takes the bound item where it lies now (a move or a use
            // may have changed the place it was bound at), found by its id.
            ItemBag* bag = Bag();
            const int b = BoundBagSlot(slot);
            key.item_kind = bag && b >= 0 ? bag->GetKind(b) : 0;
            key.pos = b >= 0 ? b : 0;
            SendKey(k + 1, key.item_name);
            break;
        }
        case kAction:
            key.id = id[slot];
            key.pos = row[slot] + 1;
            SendKey(k + 1, key.id);
            break;
        default: break;
    }
    ClearSlot(slot);
    EndDrag();
    if (g_game && g_game->windows) g_game->windows->screen.key_bar_dirty = 1;
}

void ShortcutBar::TakeFromKeySlot(int slot, int k) {
    MenuSkill* skills = Skills();
    if (!Valid(slot) || k < 0 || k >= MenuSkill::kKeySlots || !skills) return;
    if (kind[slot] != kEmpty) ClearSlot(slot);
    const MenuSkill::KeySlot& key = skills->key_slots[k];
    if (key.item_name[0]) {
        ForgetName(key.item_name, -1);
        EmptySlot(slot);
        kind[slot] = kItem;
        skills::CopyText(key.item_name, name[slot]);
        count[slot] = key.item_count;
        icon[slot] = key.item_icon;
        bag_slot[slot] = key.pos;
        // The key keeps the item's bag place and name: the item found there by name.
        if (const ItemBag* bag = Bag()) {
            const int b = bag->HasItem(key.pos) && std::strcmp(bag->name[key.pos], name[slot]) == 0
                              ? key.pos
                              : BestBagSlot(*bag, name[slot]);
            item_id[slot] = b >= 0 ? bag->id[b] : 0;
        }
        SendKey(slot + kFirstKey, name[slot]);
    } else if (key.id != 0) {
        EmptySlot(slot);
        const int p = key.pos - 1;
        if (key.id >= skills::kFirstSkillId) {
            kind[slot] = kSkill;
            table[slot] = key.type == 2 ? 1 : 0;
            row[slot] = p / 100;
            column[slot] = p % 100;
        } else {
            kind[slot] = kAction;
            row[slot] = p;
        }
        id[slot] = key.id;
        SendKey(slot + kFirstKey, id[slot]);
    } else {
        EndDrag();
        return;
    }
    skills->ClearHotkey(k);
    EndDrag();
    dirty = 1;
    if (g_game && g_game->windows) g_game->windows->screen.key_bar_dirty = 1;
}

// ---------------------------------------------------------------- icons

// ---------------------------------------------------------------- drawing
