// ShortcutBar: the 20 cells at the right and bottom edges of the game screen
// into which the player puts skills, items and actions to use them with one key
// or one click. Slot n is the server's key number n + 41; every change the
// player makes is sent at once as a "key" line, while the server's own
// bindings (BindById, BindItemByName) send nothing.
//
// Slots 0..7 form the right column (keys Q W E R A S D F), 8 and 9 are the pet
// slots (Z, X; pet items only, always shown), 10..19 the bottom row (keys 0, 9
// .. 1). The bar is embedded in the game object and works on g_game. Its state,
// its bindings and its drawing are the scene's (scene/ShortcutBar.cpp); its
// use (keys, clicks, drops) is defined with the controls, in
// control/ShortcutBar.cpp.
#pragma once
#include <cstdint>
#include <optional>

#include "engine/WTypes.h"
#include "scene/SkillTables.h"
#include "ui/TcbImage.h"

class DescPopup;
class WCanvas;

// A slot's description in the popup: the text once the server sent it; while
// it is missing (empty) `request` is sent and the text becomes "X<seconds>",
// asked again once that mark is more than ten seconds old.
void ShowAskedDescription(char* desc, size_t cap, DescPopup& popup, const char* request);

class ShortcutBar {
public:
    static constexpr int kSlots = 20;
    static constexpr int kFirstKey = 41;
    static constexpr int kNameSize = 200;
    enum Kind : int8_t { kEmpty = 0, kSkill = 1, kItem = 2, kAction = 3 };

    // Loads the slot frame from "menu/main.dat" and empties the bar.
    ShortcutBar();
    ~ShortcutBar();
    ShortcutBar(const ShortcutBar&) = delete;
    ShortcutBar& operator=(const ShortcutBar&) = delete;

    // Every slot empty, the slots at their places; the visibility flags stay.
    void Reset();
    // The slots shown and served: [first, end).
    void GetVisibleRange(int* first, int* end) const;
    static bool IsPetSlot(int slot) { return slot == 8 || slot == 9; }

    // --- input (lParam: x low 16 bits, y high 16 bits; 1 = on a visible slot) ---
    // The slot of a key code, or -1.
    int SlotForKey(int vk) const;
    // Uses a slot from the keyboard (skill, item or action; close-combat skills
    // also walk to or attack the target).
    void Activate(int slot);
    int OnLButtonDown(WPARAM wParam, LPARAM lParam);
    int OnRButtonDown(WPARAM wParam, LPARAM lParam);
    int OnHover(WPARAM wParam, LPARAM lParam);

    // --- bindings ---
    // Uses an item of that name on the summoned or the selected pet.
    void UsePetItem(const char* name);
    // The skill window's bindings (they send "key").
    void AssignSlot(int slot, int kind, int id, int table, int row, int column);
    void UnbindSlot(int slot);
    void ClearSlot(int slot);
    void SwapSlots(int a, int b);
    // The server's bindings (they send nothing).
    void BindItemByName(int slot, const char* name);
    void BindById(int slot, int id);
    // The skill window removed group `group` of `table` (skill < 0) or one
    // skill of it: skill slots follow their skill up, those of what went are
    // emptied. Nothing is sent.
    void FollowRemoval(int table, int group, int skill);
    // The skill slots of a table find their skills again by id (the groups
    // came back in another order); a slot whose skill is gone is emptied.
    void FollowSkillIds(int table);
    // Action entry n was removed: the slots that used it are emptied.
    void ForgetAction(int n);
    // The bag: a name's total (0 empties its slot), two bag slots exchanged.
    void UpdateItemCount(const char* name, int count);
    void SwapBagSlots(int a, int b);
    // Drops between the bar and the skill window's key slots 0..39.
    void MoveToKeySlot(int slot, int key_slot);
    void TakeFromKeySlot(int slot, int key_slot);

    // The icon a dragged slot shows (null for another kind or slot).
    TcbImage* GetSkillIcon(int slot);
    TcbImage* GetActionIcon(int slot);
    TcbImage* GetItemIcon(int slot);

    // One frame: key labels, icons, counts, cooldown wipes, the hover ring and
    // the frames; clears `dirty`.
    void Draw(WCanvas* canvas);
    // Moves every slot's y by dy (the main bar's lowering slide).
    void ShiftSlots(int dy);

    // The "use %x# pet %x#" line for an item: the summoned pet when a pet is
    // also chosen on the pet page, 0 when only a pet is summoned, the chosen
    // one when none is summoned; nothing without either.
    static void SendPetItemLine(int32_t item_id, std::optional<int32_t> companion_pet,
                                std::optional<int32_t> selected_pet);

    int dirty = 1;
    uint8_t right_column_on = 1;
    uint8_t bottom_row_on = 1;
    int8_t kind[kSlots] = {};
    int32_t id[kSlots] = {};
    int32_t table[kSlots] = {};
    int32_t row[kSlots] = {};
    int32_t column[kSlots] = {};
    char name[kSlots][kNameSize] = {};
    int32_t count[kSlots] = {};
    int32_t bag_slot[kSlots] = {};
    int32_t item_id[kSlots] = {};  // the item an item slot was bound to: its tooltip names this one
    int32_t icon[kSlots] = {};
    int32_t x[kSlots] = {};
    int32_t y[kSlots] = {};
    int cell_w = 31;
    int cell_h = 32;
    int hovered = -1;
    TcbImage grid;

private:
    // A "key" line binding key number `key` to an id (0 unbinds) or an item name.
    static void SendKey(int key, int32_t id);
    static void SendKey(int key, const char* item);
    static bool Valid(int slot) { return slot >= 0 && slot < kSlots; }
    bool Visible(int slot) const;
    int HitSlot(LPARAM lParam) const;
    void EmptySlot(int s);
    // Drops the item fields of a slot that now holds a skill or action.
    void ForgetItem(int s);
    // The bag place of the item an item slot was bound to, or -1 once it is gone.
    int BoundBagSlot(int s) const;
    void ForgetName(const char* item_name, int except);
    // Uses a slot as a click without Shift does.
    void UseSlot(int s);
    // The skill window's record of a skill slot, or null.
    skills::SkillEntry* SkillRecord(int s) const;
    // Uses a skill slot; false when it has no record or its skill cools down.
    bool UseSkillSlot(int s);
};
