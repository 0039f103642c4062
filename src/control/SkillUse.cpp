#include "control/SkillUse.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/GameInput.h"
#include "control/Walking.h"
#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameChecks.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/PathFinder.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"
#include "windows/info/MenuAnswer.h"
#include "windows/info/WorldMap.h"

namespace {

constexpr int kCloseCombatSkills[] = {2110, 2111, 2112, 2113, 2114, 2116, 2119, 2123, 2210, 2211, 2212, 2213, 2215,
                                      2410, 2411, 2412, 2414, 2416, 2510, 2512, 2513, 2514, 2515, 2516, 2517};

constexpr int kCharacterPickMode = 2;       // the cursor waits for a character
constexpr int kCellPickMode = 14;           // the cursor waits for a map cell
constexpr int kAreaSpan = 6;                // cells an area selection spans from its anchor
constexpr int kFullStack = 30;              // stacks below this are used up first
constexpr int kItemOnCharacter = 24;        // item kinds: used on the selected character
constexpr int kMapItem = 25;                //             opens the world map for a teleport
constexpr uint32_t kSlotThrottleMs = 1000;  // a key slot is used at most once a second
constexpr int kNumberPromptLine = 1811;     // the number dialog's question

int Send(const char* format, auto... args) { return SendLineF(format, args...); }

void ArmCursor(WinGame& game, int mode, const char* word, int skill, int variant = -1) {
    if (!game.cursor) return;
    char command[GameCursor::kCommandSize];
    std::snprintf(command, sizeof command, word, skill);
    game.cursor->SetMode(mode, command);
    if (variant >= 0) game.cursor->variant = variant;
}

bool AltHeld() { return g_keyMods && g_keyMods->alt; }

MenuSkill* Skills(WinGame& game) { return game.windows ? game.windows->skill.get() : nullptr; }

// Opens the area selection around the player toward the pointer cell.
void StartAreaSelection(WinGame& game) {
    Person* hero = g_hero;
    if (!hero) return;
    g_walker.hold_walk = 0;
    std::memset(g_pendingPath, 0, sizeof g_pendingPath);
    g_pendingPathIndex = 0;
    AreaSelect& area = game.area_select;
    area.anchor_x = area.corner_x = hero->end_x;
    area.anchor_y = area.corner_y = hero->end_y;
    area.span_x = area.span_y = kAreaSpan;
    area.SetActive(true);
    // The corner joins the pointer cell within the spans (the view's shift counted).
    area.Follow(game.mouse_x, game.mouse_y);
}

}  // namespace

int BestBagSlot(const ItemBag& bag, const char* name) {
    if (!name || !name[0]) return -1;
    int slot = -1;
    for (int s = ItemBag::kBagSlots - 1; s >= 0; --s) {
        if (bag.id[s] <= 0 || std::strcmp(bag.name[s], name) != 0) continue;
        slot = s;
        if (bag.count[s] < kFullStack) break;
    }
    return slot;
}

bool IsCloseCombatSkill(int skill_id) {
    return std::find(std::begin(kCloseCombatSkills), std::end(kCloseCombatSkills), skill_id) !=
           std::end(kCloseCombatSkills);
}

bool AimsAtFoesOnly(const char* command) {
    int id = 0;
    if (!command) return false;
    if (std::sscanf(command, "pf5 %d", &id) == 1) return true;
    return (std::sscanf(command, "pf %d", &id) == 1 || std::sscanf(command, "pf2 %d", &id) == 1) &&
           IsCloseCombatSkill(id);
}

namespace {

void FollowTarget(WinGame& game, int useAgainSlot) {
    if (!IsTargetValid()) return;
    Person* t = g_targetPerson;
    Person* hero = g_hero;
    if (!t || !hero || t->if_die || t->id == -1 || !IsAttackTarget(t)) return;
    if (std::abs(hero->end_x - t->end_x) < 2 && std::abs(hero->end_y - t->end_y) < 2) {
        if (useAgainSlot >= 0) game.UseKeySlot(useAgainSlot);
        Send("kill %x#\r\n", unsigned(t->id));
        if (game.cursor) game.cursor->SetMode(0);
        return;
    }
    if (t->hidden1) return;
    g_targetPerson = t;
    g_targetId = t->id;
    if (t->iFlag < 3) {
        g_selectedPerson = t;
        g_selectedId = t->id;
    }
    GameMap* map = g_walker.map ? g_walker.map : g_personScene.map;
    if (!map) return;
    char digits[PathFinder::kDigitBuffer] = {};
    g_walker.Finder().Search(*map, hero->end_x, hero->end_y, t->end_x, t->end_y, digits, PathFinder::kDigitBuffer - 1);
    g_walker.attack_repeat = 0;
    const int n = int(strnlen(digits, sizeof digits));
    if (!g_walker.WalkTowardTarget(digits, n)) return;
    g_walker.attack_target_id = t->id;
    g_walker.walk_target = t->id;
}

}  // namespace

void FollowCloseCombatTarget(WinGame& game) { FollowTarget(game, -1); }

bool SkillCooling(const skills::SkillEntry* entry) { return entry && entry->cd_total != 0; }

bool UseSkillKeySlot(WinGame& game, int s, uint32_t interval) {
    MenuSkill* skills = Skills(game);
    if (!skills || s < 0 || s >= MenuSkill::kKeySlots) return false;
    MenuSkill::KeySlot& slot = skills->key_slots[s];
    if (SkillCooling(skills->KeySlotSkill(slot))) return false;
    const uint32_t now = timeGetTime();
    if (!game_input::Elapsed(now, slot.last_use, interval)) return false;
    slot.last_use = now;
    game.slot_used = 1;
    game.slot_in_use = s;
    game.shortcut_skill = {};
    game.UseKeySlot(s);
    if (IsCloseCombatSkill(slot.id)) FollowCloseCombatTarget(game);
    return true;
}

void StrikeOrFollowTarget(WinGame& game, int slot) { FollowTarget(game, slot); }

void FollowAimedSkill(WinGame& game) {
    MenuSkill* skills = Skills(game);
    if (!skills) return;
    const MenuSkill::SkillEntry* entry = nullptr;
    int skill = 0;
    if (!game.chat_first && game.shortcut_skill.id != -1 && game.shortcut_skill.kind != -1) {
        skill = game.shortcut_skill.id;
        if (auto place = skills->FindSkill(skill)) entry = skills->SkillAt(place->table, place->group, place->skill);
    } else {
        const int s = game.slot_in_use;
        if (s < 0 || s >= MenuSkill::kKeySlots) return;
        const MenuSkill::KeySlot& k = skills->key_slots[s];
        if (k.id <= 0 || k.pos <= 0) return;
        skill = k.id;
        entry = skills->KeySlotSkill(k);
    }
    if (!entry || !IsCloseCombatSkill(skill) || !IsTargetValid() || SkillCooling(entry)) return;
    FollowTarget(game, game.slot_in_use);
}

AutoSlotUse UseAutoSlot(WinGame& game, bool targetFree, bool strikeAgain) {
    game.slot_in_use = -1;
    game.slot_used = 0;
    MenuSkill* skills = Skills(game);
    const int s = game.auto_slot;
    MenuSkill::KeySlot* k = skills && s >= 0 && s < MenuSkill::kKeySlots ? &skills->key_slots[s] : nullptr;
    const uint32_t now = timeGetTime();
    const bool due = k && now - k->last_use >= kSlotThrottleMs;
    if (k && k->id == kAreaSkill) {
        if (!due) return AutoSlotUse::kWalkSkill;
        k->last_use = now;
        g_walker.hold_walk = 0;
        std::memset(g_pendingPath, 0, sizeof g_pendingPath);
        g_pendingPathIndex = 0;
        game.UseKeySlot(s);
        return AutoSlotUse::kWalkSkill;
    }
    game.area_select.SetActive(false);
    if (game.cursor) game.cursor->SetMode(0);
    if (!targetFree || !k) return AutoSlotUse::kNone;
    if (!due) return AutoSlotUse::kThrottled;
    k->last_use = now;
    game.UseKeySlot(s);
    const MenuSkill::SkillEntry* entry = skills->KeySlotSkill(*k);
    if (IsCloseCombatSkill(k->id) && entry && !SkillCooling(entry)) FollowTarget(game, strikeAgain ? s : -1);
    if (game.cursor) game.cursor->SetMode(0);
    return AutoSlotUse::kUsed;
}

void NumberReplyFormat(int skill_id, char* out, int size) {
    if (!out || size <= 0) return;
    std::snprintf(out, size_t(size), "pf %d.%%s", skill_id);
}

void RememberNumberText(const char* text) {
    if (!text || !g_roleAttr) return;
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || v < INT32_MIN || v > INT32_MAX) return;
    g_roleAttr->RememberNumber(int32_t(v));
}

// ---------------------------------------------------------------- WinGame

void WinGame::UseSkill(int skill, int kind) {
    using namespace target_kind;
    const bool second = kind == kNone2 || kind == kCharacter2 || kind == kCell2;
    const char* word = second ? "pf2 %d" : "pf %d";
    if (skill == kAreaSkill) StartAreaSelection(*this);
    switch (kind) {
        case kNone:
        case kNone2: Send(second ? "pf2 %d\r\n" : "pf %d\r\n", skill); return;
        case kCharacter:
        case kCharacter2: {
            const char* own = second ? "pf2 %d %d\r\n" : "pf %d %d\r\n";
            if (AltHeld()) {
                Send(own, skill, g_hero ? int(g_hero->real_id) : 0);
                return;
            }
            Person* s = ValidSelection();
            // A close-combat skill is a blow: never aimed at the player's own
            // figure or pets (it waits for a press on another instead).
            if (s && IsCloseCombatSkill(skill) && !IsAttackTarget(s)) s = nullptr;
            if (s) {
                if (s->is_player)
                    Send(own, skill, int(s->real_id));
                else
                    Send(second ? "pf2 %d %x#\r\n" : "pf %d %x#\r\n", skill, unsigned(s->id));
                return;
            }
            ArmCursor(*this, kCharacterPickMode, word, skill);
            return;
        }
        case kCell:
        case kCell2: {
            if (IsPickedCellSkill(skill)) {
                ArmCursor(*this, kCellPickMode, word, skill, 1);
                return;
            }
            if (Person* s = ValidSelection()) {
                Send(second ? "pf2 %d %d,%d\r\n" : "pf %d %d,%d\r\n", skill, int(s->end_x), int(s->end_y));
                return;
            }
            ArmCursor(*this, kCellPickMode, word, skill, 0);
            return;
        }
        case kPickedCell: ArmCursor(*this, kCellPickMode, "pf %d", skill); return;
        default: return;
    }
}

void WinGame::UseKeySlot(int slot) {
    MenuSkill* skills = Skills(*this);
    if (!skills || slot < 0 || slot >= MenuSkill::kKeySlots) return;
    const MenuSkill::KeySlot& k = skills->key_slots[slot];
    if (k.HasItem()) return;  // items go through UseKeySlotItem
    if (k.id < skills::kFirstSkillId) {
        skills->UseSkill(k.pos - 1);
        return;
    }
    const MenuSkill::SkillEntry* r = skills->KeySlotSkill(k);
    if (!r || SkillCooling(r)) return;
    if (IsNumberSkill(k.id)) {
        if (!windows) return;
        if (!windows->answer) windows->answer = std::make_unique<MenuAnswer>(nullptr, 0, 0, 0, 0);
        MenuAnswer& dialog = *windows->answer;
        char format[32];
        NumberReplyFormat(k.id, format, sizeof format);
        dialog.EnableHistory(true);
        dialog.ClearHistory();
        if (g_roleAttr) {
            const auto& numbers = g_roleAttr->NumberHistory();
            for (auto it = numbers.rbegin(); it != numbers.rend(); ++it) {
                char value[16];
                std::snprintf(value, sizeof value, "%d", int(*it));
                dialog.AddHistoryItem(value);
            }
        }
        dialog.Ask(GbkToDisplay(GetTextLine(kNumberPromptLine)), format);
        dialog.after_send = RememberNumberText;
        dialog.Show(true);
        return;
    }
    UseSkill(k.id, r->level);
}

void WinGame::UseItemByName(const char* name) {
    if (!item_bag) return;
    const ItemBag& bag = *item_bag;
    const int slot = BestBagSlot(bag, name);
    if (slot < 0) return;
    const unsigned id = unsigned(bag.id[slot]);
    switch (bag.kind[slot]) {
        case kItemOnCharacter: {
            Person* s = ValidSelection();
            if (!s) return;
            if (s->is_player >= 1)
                Send("use %x# for %d\r\n", id, int(s->real_id));
            else
                Send("use %x# for %x#\r\n", id, unsigned(s->id));
            return;
        }
        case kMapItem:
            // The world map picks the teleport's goal; it sends the use itself.
            if (!windows) return;
            if (!windows->world_map) windows->world_map = std::make_unique<WorldMap>();
            windows->world_map->OpenForTeleport(int(id));
            return;
        default: Send("use %x#\r\n", id); return;
    }
}

void WinGame::UseKeySlotItem(int slot) {
    MenuSkill* skills = Skills(*this);
    if (!skills || slot < 0 || slot >= MenuSkill::kKeySlots) return;
    UseItemByName(skills->key_slots[slot].item_name);
}
