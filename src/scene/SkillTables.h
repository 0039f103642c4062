// The player's skill records kept by the skill window: one skill or action, a
// group of skills, a named set of actions and one of the 40 key slots; and the
// skill icon cache the skill and learning windows share.
//
// Skill ids are 1000 and above (a skill's group id is its id / 10); ids 1..999
// are actions. Texts are UTF-8, bounded by their arrays and always terminated.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

class TcbImage;

namespace skills {

constexpr int kGroups = 64;          // groups of one list
constexpr int kGroupSkills = 14;     // skills of one group
constexpr int kActions = 64;         // action entries
constexpr int kSets = 64;            // named action sets
constexpr int kKeySlots = 40;        // key numbers 1..40
constexpr int kLinkedKeySlots = 16;  // key slots a new or removed skill entry follows
constexpr int kFirstSkillId = 1000;
constexpr int kIconCacheSize = 350;

constexpr int kNameSize = 20;
constexpr int kDescSize = 500;
constexpr int kGroupTextSize = 200;
constexpr int kKeyNameSize = 200;

// A description not yet received: empty = never asked; "X<seconds>" = asked at
// that time; anything else is the text.
struct SkillEntry {
    int32_t id = 0;    // 0 = free
    int32_t icon = 0;  // 1-based index into the icon cache; 0 none; -1 an action the full cache left without one
    char name[kNameSize] = {};
    int32_t level = 0;     // skills: level; actions: target kind
    int32_t key_slot = 0;  // 1-based key slot (1..16) that held this id when the entry was made
    char desc[kDescSize] = {};
    int32_t cd_tail = 0;    // seconds of the cooldown's final part
    uint32_t cd_total = 0;  // ms; non-zero while a cooldown is pending or running
    uint32_t cd_end = 0;    // clock value at the end; 0 while a pending cooldown has not started
};

struct SkillGroup {
    int32_t id = 0;  // 0 = free
    char name[kGroupTextSize] = {};
    char desc[kGroupTextSize] = {};
    uint16_t level = 0;
    int32_t value = 0;
    int32_t craft_flag = 0;  // assistant list: a crafting category
    SkillEntry skills[kGroupSkills];
};

// One list of groups with its scroll state; `top` only grows until a reset.
struct SkillList {
    SkillGroup groups[kGroups];
    int top = 0;
    int first = 0;
    int selected = 0;
};

struct SkillSet {
    char name[kGroupTextSize] = {};  // empty = free
    char desc[kGroupTextSize] = {};
    int32_t ids[kGroupSkills] = {};
};

// One key slot: empty when item_icon and id are both 0.
struct KeySlot {
    int32_t type = 0;  // 2 = a skill of the assistant table, else 0
    char item_name[kKeyNameSize] = {};
    int32_t item_icon = 0;  // non-zero: an item slot
    int32_t item_count = 0;
    int32_t item_kind = 0;
    int32_t id = 0;   // skill or action id
    int32_t pos = 0;  // skill: group x 100 + skill + 1; action: entry + 1; item: bag slot
    uint32_t last_use = 0;
    int32_t ready = 0;  // readiness of a skill being readied (the key strip's casting marker)

    bool Empty() const { return item_icon == 0 && id == 0; }
    bool HasItem() const { return item_icon != 0; }
};

// Copies at most cap - 1 bytes of `text` into dst, never cutting a UTF-8
// character, fills the rest with 0 and converts the copy for display.
void CopyDisplayText(std::string_view text, char* dst, size_t cap);
template <size_t Cap>
void CopyDisplayText(std::string_view text, char (&dst)[Cap]) {
    CopyDisplayText(text, dst, Cap);
}
// The same without the display conversion (texts already shown).
void CopyText(std::string_view text, char* dst, size_t cap);
template <size_t Cap>
void CopyText(std::string_view text, char (&dst)[Cap]) {
    CopyText(text, dst, Cap);
}

// The icon cache (g_skillIconIds and g_skillPictures): entries are never
// removed while the client runs. The icon number (1-based) of a skill or action id, loading "menu/pic/%04d.tcb"
// (actions) or "menu/pic/%d.tcb" (skills), or "menu/pic/01.tcb" when that
// fails. A full cache gives -1 for an action and 0 for a skill.
int IconFor(int32_t id);
// The cached picture of an icon number, or null outside 1..350.
TcbImage* IconPicture(int icon);

}  // namespace skills
