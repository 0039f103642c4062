// Skill, key-slot and item use: the end of the fighting road. The shortcut bar,
// the F1..F10 keys and the key strip, the right button, the skill window and the
// auto-hunt all end in WinGame::UseSkill, WinGame::UseKeySlot and
// WinGame::UseItemByName (declared with the game object, defined in
// SkillUse.cpp), which turn a use into a "pf", "pf2" or "use" line or arm the
// cursor to pick the target.
#pragma once

#include <cstdint>

class ItemBag;
class WinGame;
namespace skills {
struct SkillEntry;
}

// Target kinds of a skill (the second argument of WinGame::UseSkill).
namespace target_kind {
constexpr int kNone = 1, kNone2 = 11;  // "pf %d" / "pf2 %d"
constexpr int kCharacter = 3, kCharacter2 = 13;
constexpr int kCell = 4, kCell2 = 14;
constexpr int kPickedCell = 6;  // always picked with the cursor
}  // namespace target_kind

// Skills that open an area selection, that always pick their cell with the
// cursor, and that ask for a number first.
constexpr int kAreaSkill = 2216;
constexpr bool IsPickedCellSkill(int id) { return id == 5912 || id == 5913; }
constexpr bool IsNumberSkill(int id) { return id == 4091 || id == 4254; }

// The bag slot an item of that name is used from: scanning slots 95 down to 0,
// the first stack below 30 items, else the lowest slot holding the name; -1
// when the bag has none.
int BestBagSlot(const ItemBag& bag, const char* name);

// The close-combat skills: using one by key or from the auto slot also walks
// the player to the current target, or attacks it when it is adjacent.
bool IsCloseCombatSkill(int skill_id);

// Whether a skill line waiting for its character (the cursor's "pf", "pf2" or
// "pf5" command) is aimed at a foe only: a close-combat skill is a blow, and a
// pet's skill with a person target is kept from the player's own side (the
// pet bar refuses team members for it). Other skills aimed at a character (a
// heal, a blessing) may go to anyone the player picks, his own pets included.
bool AimsAtFoesOnly(const char* command);

// True while the skill cools down: neither it nor its close-combat follow-up
// may be used then.
bool SkillCooling(const skills::SkillEntry* entry);

// A key slot's skill used by an F key, a click on the key strip or the right
// button's slot menu: nothing while the skill cools down or within `interval`
// ms of the slot's last use; otherwise the slot becomes the one in use, its
// skill is used and a close-combat skill walks to its target or strikes it.
// True when it was used.
bool UseSkillKeySlot(WinGame& game, int slot, uint32_t interval);

// The close-combat follow-up of a key use: with a valid target within one cell
// (alive, id not -1) "kill %x#" goes out and the cursor mode becomes 0; else a
// live, visible target is selected and the player walks toward it (at most one
// walk line per 500 ms). Nothing without a valid target.
void FollowCloseCombatTarget(WinGame& game);
// The same follow-up when the skill on a map press was just used: a target
// within one cell gets key slot `slot` once more before the "kill" line.
void StrikeOrFollowTarget(WinGame& game, int slot);
// The follow-up after a skill that waited for a character was aimed: the
// remembered shortcut-bar skill (unless chat_first), else the key slot in use;
// only close-combat skills that are not cooling down go on.
void FollowAimedSkill(WinGame& game);

// The automatic key slot (the slot the player switched on with Ctrl) on a
// press on the map. The walking area skill is used at once (its pending walk
// dropped); any other skill only while a live target is locked and the press
// is free of it (`targetFree`), then with the close-combat follow-up, which
// with `strikeAgain` uses the slot once more on a target within one cell.
// kThrottled: the slot was used less than a second ago.
enum class AutoSlotUse { kNone, kWalkSkill, kUsed, kThrottled };
AutoSlotUse UseAutoSlot(WinGame& game, bool targetFree, bool strikeAgain);

// The reply format the number dialog of skill `skill_id` fills with the typed
// number: "pf <id>.%s".
void NumberReplyFormat(int skill_id, char* out, int size);
// The number dialog's accept: a text that reads as a number goes to the role's
// number history (a repeat moves to the back; the oldest of eleven is dropped).
void RememberNumberText(const char* text);
