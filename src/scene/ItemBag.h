// ItemBag: the client's copy of the player's items: 96 bag slots (four pages of
// 24) and 10 worn slots, the carried money and the two slot markers of the item
// windows. Server records fill it through the On*Record entries; the windows, the
// shortcut bar and the HUD read it through the index accessors.
//
// Server records number the bag 1..96 and the worn places 101..110; in memory
// these are slots 0..95 and 96..105 (p - 1 up to 96, else p - 5). A position
// that maps outside 0..105 is ignored, as is a record too short for its fields.
//
// Stackable items (kinds 0..9) show one total per name in the skill window's key
// slots and the shortcut bar; the bag reaches them through hooks.
#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "net/RecordView.h"

class TcbImage;

class ItemBag {
public:
    static constexpr int kBagSlots = 96;
    static constexpr int kWornSlots = 10;
    static constexpr int kSlotCount = kBagSlots + kWornSlots;
    static constexpr int kNameSize = 32;
    static constexpr int kDescSize = 1100;
    static constexpr int kLastStackableKind = 9;

    // The item part of an item record (type 43), from record byte 7.
    struct ItemRecord {
        int16_t icon = 0;
        int16_t count = 0;
        int8_t kind = 0;
        int8_t quality = 0;
        uint8_t level_req = 0;
        int8_t worn_position = 0;
        std::string_view name;
    };

    // Which key slots of the skill window take a same-name total.
    enum class KeyScope { Every, First };
    // The two windows that offer bag items to someone else.
    enum class OfferWindow { Give, Trade };

    // What a bag change asks of the windows around it; any may be left empty.
    struct Hooks {
        // Skill window key slots (the owner makes the window when needed):
        // give the total to the occupied key slots holding `name`.
        std::function<void(const char* name, int total, KeyScope scope)> set_key_total;
        // Empties the first occupied key slot holding `name`; true when one was.
        std::function<bool(const char* name)> clear_key_slot;
        // Shortcut bar: the total of a name (0 empties its slots); two bag slots
        // exchanged.
        std::function<void(const char* name, int total)> update_item_count;
        std::function<void(int a, int b)> swap_bag_slots;
        // Skill window, when it exists: item hotkeys follow two exchanged slots.
        std::function<void(int a, int b)> remap_item_hotkeys;
        // Make window: an item that left the bag leaves its material slots.
        std::function<void(int32_t id)> item_removed;
        // Trade window: a description for its item cells holding `id`.
        std::function<void(int32_t id, const char* text)> description_arrived;
        // Item and repair windows: the carried money changed.
        std::function<void(int32_t money)> money_changed;
        // Notice banner.
        std::function<void(const char* text)> show_notice;
    };

    ItemBag() { Reset(); }
    // Empties every slot; the markers go to -1 and the money to 0.
    void Reset();

    // --- records (short-form shape; a long record moved by 3) ---
    // 43: an item put into a slot.
    void OnItemRecord(RecordView rec);
    // 45: an item gone.
    void OnRemoveRecord(RecordView rec);
    // 48: a cooldown started.
    void OnCooldownRecord(RecordView rec);
    // 49 (short or long): an item's description. False when no slot holds the
    // item (the text may then be meant for another window).
    bool OnDescriptionRecord(RecordView rec);
    // 78: a stack's new count.
    void OnCountRecord(RecordView rec);
    // 92: two positions exchanged.
    void OnSwapRecord(RecordView rec);
    // 61 with code 72: the carried money.
    void OnMoneyRecord(RecordView rec);

    // --- operations ---
    // Slot of a 1-based record position, or -1 when it is refused.
    static int SlotOfPosition(int position);
    void SetSlot(int32_t id, int position, const ItemRecord& item);
    void RemoveItem(int32_t id);
    void StartCooldown(int kind, int wornPosition, uint32_t seconds);
    void ExpireCooldowns();
    void SwapSlots(int positionA, int positionB);
    void SetCount(int32_t id, int count);
    bool SetDescription(int32_t id, std::string_view text);
    void SetMoney(int32_t amount);
    void RecountSameName(int slot);
    // Op 0 locks a slot (offered in the stall), op 1 unlocks it.
    void SetLock(int slot, int op);

    // --- accessors (slot 0..105; outside, the fixed value noted) ---
    bool HasItem(int slot) const { return Valid(slot) && id[slot] > 0; }
    int32_t GetId(int slot) const { return Valid(slot) ? id[slot] : -1; }
    int32_t GetCount(int slot) const { return Valid(slot) ? count[slot] : 0; }
    const char* GetName(int slot) const { return Valid(slot) ? name[slot] : nullptr; }
    const char* GetDesc(int slot) const { return Valid(slot) ? desc[slot] : nullptr; }
    int GetKind(int slot) const { return Valid(slot) ? kind[slot] : -1; }
    int32_t GetIconId(int slot) const { return Valid(slot) ? icon[slot] : -1; }
    // The slot's icon picture from the item icon table (loaded on first use).
    TcbImage* GetIcon(int slot) const;
    int GetQuality(int slot) const { return Valid(slot) ? quality[slot] : -1; }
    int32_t GetLevelReq(int slot) const { return Valid(slot) ? level_req[slot] : 0; }
    bool HasCooldown(int slot) const { return Valid(slot) && cooldown_secs[slot] != 0; }
    int32_t GetCooldown(int slot) const { return Valid(slot) ? cooldown_secs[slot] : 0; }
    uint32_t GetCooldownStart(int slot) const { return Valid(slot) ? cooldown_start[slot] : 0; }
    // Name colour 0xRRGGBB of the slot's quality (white for none).
    uint32_t GetQualityColor(int slot) const;
    // Same-name total of a bag slot's stack (a count of 0 counts as 1); 0 when
    // the slot holds no count.
    int CountSameName(int slot) const;
    // Items of a picture in the bag (a count of 0 counts as 1).
    int CountByIcon(int iconId) const;

    // --- the give and trade windows' offered quantities, once per frame ---
    // Every bag stack starts the frame unclaimed.
    void BeginOfferClamp();
    // One offered cell, windows taken from the back of the window stack to the
    // front: returns the quantity the cell may keep (`typed` when the cell is not
    // limited) and claims it from the stack.
    int ClampOffer(OfferWindow window, int32_t itemId, int typed);

    int32_t id[kSlotCount] = {};
    char name[kSlotCount][kNameSize] = {};
    int8_t kind[kSlotCount] = {};
    char desc[kSlotCount][kDescSize] = {};
    int32_t count[kSlotCount] = {};
    int32_t unclaimed_count[kSlotCount] = {};
    int32_t icon[kSlotCount] = {};
    int8_t quality[kSlotCount] = {};
    int32_t level_req[kSlotCount] = {};
    int32_t worn_position[kSlotCount] = {};
    int32_t cooldown_secs[kSlotCount] = {};
    uint32_t cooldown_start[kSlotCount] = {};
    int32_t lock_flags[kSlotCount] = {};

    // The bag place holding the item of that id, or -1.
    int FindBagSlot(int32_t itemId) const;

    int32_t picked_slot = -1;
    int32_t money = 0;

    Hooks hooks;

private:
    static bool Valid(int slot) { return slot >= 0 && slot < kSlotCount; }
    static bool IsBagSlot(int slot) { return slot >= 0 && slot < kBagSlots; }
    int FindSlot(int32_t itemId) const;
    // Counts of the other bag slots holding `itemName` plus `own`; `found` tells
    // whether any other one does.
    int SumOtherStacks(int slot, int own, bool* found = nullptr) const;
    void PublishTotal(const char* itemName, int total, KeyScope scope);
};
