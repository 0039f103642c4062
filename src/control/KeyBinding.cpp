#include "control/KeyBinding.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "net/SendLine.h"
#include "scene/ItemBag.h"
#include "scene/ShortcutBar.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuSkill.h"

namespace {

constexpr int kAutoKey = 100;
constexpr int kFirstBarKey = 41;
constexpr int kTypedActions = 13;   // a typed action id binds only among the first entries
constexpr int kStackingKinds = 10;  // item kinds below this stack

bool StartsWithDigit(const char* text) { return text[0] >= '0' && text[0] <= '9'; }

// The leading number of a text, clamped into int range.
int ReadNumber(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    return v > INT32_MAX ? INT32_MAX : (v < INT32_MIN ? INT32_MIN : int(v));
}

void SendKeyEmpty(int key) {
    char line[32];
    const int n = std::snprintf(line, sizeof line, "key %d 0\r\n", key);
    if (n > 0) SendLine(line, n);
}

int KeyPage(const WinGame& game) {
    return game.bound_number < 0
               ? 0
               : (game.bound_number >= WinGame::kHotkeyPages ? WinGame::kHotkeyPages - 1 : game.bound_number);
}

void BindId(MenuSkill& skills, MenuSkill::KeySlot& slot, int v) {
    if (v >= skills::kFirstSkillId) {
        for (int t = 0; t < 2; ++t)
            for (int g = 0; g < MenuSkill::kGroups; ++g)
                for (int s = 0; s < MenuSkill::kGroupSkills; ++s)
                    if (skills.List(t).groups[g].skills[s].id == v) {
                        slot.id = v;
                        slot.type = t == 1 ? 2 : 0;
                        slot.pos = s + g * 100 + 1;
                        return;
                    }
        return;
    }
    if (const auto j = skills.FindAction(v, kTypedActions)) {
        slot.id = v;
        slot.pos = *j + 1;
    }
}

void BindItem(WinGame& game, MenuSkill& skills, int k, const char* name) {
    const int first = KeyPage(game) * WinGame::kHotkeysPerPage;
    for (int s = first; s < first + WinGame::kHotkeysPerPage; ++s) {
        if (s == k || std::strcmp(skills.key_slots[s].item_name, name) != 0) continue;
        SendKeyEmpty(s + 1);
        skills.key_slots[s] = MenuSkill::KeySlot{};
    }
    MenuSkill::KeySlot& slot = skills.key_slots[k];
    slot = MenuSkill::KeySlot{};
    if (!game.item_bag) return;
    const ItemBag& bag = *game.item_bag;
    for (int b = 0; b < ItemBag::kBagSlots; ++b) {
        if (bag.id[b] < 1 || std::strcmp(bag.name[b], name) != 0) continue;
        slot.item_icon = bag.icon[b];
        slot.item_kind = bag.kind[b];
        slot.pos = b;
        skills::CopyText(bag.name[b], slot.item_name);
        slot.item_count = bag.count[b];
        if (slot.item_kind < kStackingKinds && slot.item_count >= 1)
            for (int c = b + 1; c < ItemBag::kBagSlots; ++c)
                if (bag.id[c] >= 1 && std::strcmp(bag.name[c], name) == 0) slot.item_count += bag.count[c];
        return;
    }
}

}  // namespace

void SetKeyBinding(int n, const char* text) {
    if (!g_game || !g_game->windows) return;
    std::unique_ptr<MenuSkill>& window = g_game->windows->skill;
    if (!window) window = std::make_unique<MenuSkill>(nullptr, 0, 0, 0, 0);
    MenuSkill& skills = *window;
    if (n < 1 || !text) return;

    if (n <= MenuSkill::kKeySlots) {
        const int k = n - 1;
        if (StartsWithDigit(text)) {
            const int v = ReadNumber(text);
            if (v != 0) {
                skills.key_slots[k] = MenuSkill::KeySlot{};
                BindId(skills, skills.key_slots[k], v);
                return;
            }
            for (const MenuSkill::KeySlot& slot : skills.key_slots)
                if (slot.id == 0) {
                    skills.key_slots[k] = MenuSkill::KeySlot{};
                    break;
                }
            return;
        }
        if (text[0] == 0) {
            skills.key_slots[k] = MenuSkill::KeySlot{};
            return;
        }
        BindItem(*g_game, skills, k, text);
        return;
    }
    if (n == kAutoKey) {
        // Only a key slot that exists can be used automatically.
        if (!StartsWithDigit(text)) return;
        const int slot = ReadNumber(text);
        if (slot < 0 || slot >= MenuSkill::kKeySlots) return;
        g_game->auto_slot_on = 1;
        g_game->auto_slot = slot;
        return;
    }
    if (n >= kFirstBarKey) {
        if (StartsWithDigit(text))
            g_game->shortcut_bar.BindById(n - kFirstBarKey, ReadNumber(text));
        else
            g_game->shortcut_bar.BindItemByName(n - kFirstBarKey, text);
    }
}
