#include "scene/ItemBag.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/Utf8.h"
#include "platform/Clock.h"
#include "scene/ItemIcons.h"

namespace {

constexpr uint8_t kMoneyCode = 72;
// "Your <name> is used up", the name in the highlight colour.
constexpr const char kUsedUpFormat[] = "你的\x1bY%s\x1bN用完了";

// Copies at most cap - 1 bytes of `text` into dst, never ending inside a
// character, zero-filling the rest, then converts it for display.
void CopyText(std::string_view text, char* dst, size_t cap) {
    const size_t n = std::min(text.size(), cap - 1);
    std::memcpy(dst, text.data(), n);
    std::memset(dst + n, 0, cap - n);
    CutHalfGbkChar(dst);
    GbkToDisplayInPlace(dst);
}

}  // namespace

void ItemBag::Reset() {
    // Field by field: the record is too large for a fresh copy on the stack.
    auto clear = [](auto& table) { std::memset(table, 0, sizeof table); };
    clear(id);
    clear(name);
    clear(kind);
    clear(desc);
    clear(count);
    clear(unclaimed_count);
    clear(icon);
    clear(quality);
    clear(level_req);
    clear(worn_position);
    clear(cooldown_secs);
    clear(cooldown_start);
    clear(lock_flags);
    picked_slot = -1;
    money = 0;
}

// ---------------------------------------------------------------- records

void ItemBag::OnItemRecord(RecordView rec) {
    // Id, position and the fixed part of the item up to its name.
    if (!rec.Has(15)) return;
    ItemRecord item;
    item.icon = rec.I16(7);
    item.count = rec.I16(9);
    item.kind = rec.I8(11);
    item.quality = rec.I8(12);
    item.level_req = rec.U8(13);
    item.worn_position = rec.I8(14);
    item.name = rec.Text(15, kNameSize - 1);
    SetSlot(rec.I32(2), rec.U8(6), item);
}

void ItemBag::OnRemoveRecord(RecordView rec) {
    if (rec.Has(6)) RemoveItem(rec.I32(2));
}

void ItemBag::OnCooldownRecord(RecordView rec) {
    if (rec.Has(8)) StartCooldown(rec.I8(2), rec.U8(3), rec.U32(4));
}

bool ItemBag::OnDescriptionRecord(RecordView rec) { return rec.Has(6) && SetDescription(rec.I32(2), rec.Text(6)); }

void ItemBag::OnCountRecord(RecordView rec) {
    if (rec.Has(8)) SetCount(rec.I32(2), rec.I16(6));
}

void ItemBag::OnSwapRecord(RecordView rec) {
    if (rec.Has(4)) SwapSlots(rec.U8(2), rec.U8(3));
}

void ItemBag::OnMoneyRecord(RecordView rec) {
    if (rec.U8(2) == kMoneyCode && rec.Has(7)) SetMoney(rec.I32(3));
}

// ---------------------------------------------------------------- lookups

int ItemBag::SlotOfPosition(int position) {
    const int slot = position <= kBagSlots ? position - 1 : position - 5;
    return Valid(slot) ? slot : -1;
}

int ItemBag::FindBagSlot(int32_t itemId) const {
    if (itemId <= 0) return -1;
    for (int s = 0; s < kBagSlots; ++s)
        if (id[s] == itemId) return s;
    return -1;
}

int ItemBag::FindSlot(int32_t itemId) const {
    if (itemId <= 0) return -1;
    for (int s = 0; s < kSlotCount; ++s)
        if (id[s] == itemId) return s;
    return -1;
}

int ItemBag::SumOtherStacks(int slot, int own, bool* found) const {
    int total = own;
    bool any = false;
    for (int s = 0; s < kBagSlots; ++s) {
        if (s == slot || id[s] <= 0 || std::strcmp(name[s], name[slot]) != 0) continue;
        total += count[s];
        any = true;
    }
    if (found) *found = any;
    return total;
}

void ItemBag::PublishTotal(const char* itemName, int total, KeyScope scope) {
    if (hooks.set_key_total) hooks.set_key_total(itemName, total, scope);
    if (hooks.update_item_count) hooks.update_item_count(itemName, total);
}

TcbImage* ItemBag::GetIcon(int slot) const { return Valid(slot) ? LoadItemIcon(icon[slot]) : nullptr; }

uint32_t ItemBag::GetQualityColor(int slot) const {
    switch (GetQuality(slot)) {
        case 4: return 0x00FF00;
        case 3: return 0xF076FC;
        case 2: return 0xFFFF00;
        case 1: return 0x00FFFF;
        default: return 0xFFFFFF;
    }
}

int ItemBag::CountSameName(int slot) const {
    if (!IsBagSlot(slot) || count[slot] < 1) return 0;
    int total = 0;
    for (int s = 0; s < kBagSlots; ++s)
        if (id[s] > 0 && std::strcmp(name[s], name[slot]) == 0) total += std::max(count[s], 1);
    return total;
}

int ItemBag::CountByIcon(int iconId) const {
    int total = 0;
    for (int s = 0; s < kBagSlots; ++s)
        if (id[s] > 0 && icon[s] == iconId) total += std::max(count[s], 1);
    return total;
}

// ---------------------------------------------------------------- updates

void ItemBag::SetSlot(int32_t itemId, int position, const ItemRecord& item) {
    const int slot = position == 0 ? FindBagSlot(itemId) : SlotOfPosition(position);
    if (slot < 0) return;

    // A different item does not take over the lock or the running cooldown of
    // the one that was here; the same item sent again keeps them.
    if (id[slot] != itemId) {
        lock_flags[slot] = 0;
        cooldown_secs[slot] = 0;
        cooldown_start[slot] = 0;
    }
    id[slot] = itemId;
    icon[slot] = item.icon;
    count[slot] = item.count;
    kind[slot] = item.kind;
    quality[slot] = item.quality;
    level_req[slot] = item.level_req;
    worn_position[slot] = item.worn_position;
    CopyText(item.name, name[slot], kNameSize);
    desc[slot][0] = 0;  // the description follows in its own record

    // Items of one kind share one cooldown.
    for (int s = 0; s < kBagSlots; ++s) {
        if (s == slot || id[s] <= 0 || kind[s] != kind[slot]) continue;
        cooldown_secs[slot] = cooldown_secs[s];
        cooldown_start[slot] = cooldown_start[s];
        break;
    }

    if (kind[slot] > kLastStackableKind || count[slot] < 1 || !IsBagSlot(slot)) return;
    PublishTotal(name[slot], SumOtherStacks(slot, count[slot]), KeyScope::Every);
}

void ItemBag::SetCount(int32_t itemId, int newCount) {
    const int slot = FindSlot(itemId);
    if (slot < 0) return;
    count[slot] = newCount;
    if (!IsBagSlot(slot) || newCount < 1) return;
    PublishTotal(name[slot], SumOtherStacks(slot, newCount), KeyScope::Every);
}

void ItemBag::RemoveItem(int32_t itemId) {
    if (itemId <= 0) return;
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (id[slot] != itemId) continue;
        bool another = false;
        const int total = SumOtherStacks(slot, 0, &another);
        if (hooks.item_removed) hooks.item_removed(itemId);
        if (!another) {
            if (hooks.clear_key_slot && hooks.clear_key_slot(name[slot]) && hooks.show_notice) {
                char notice[256];
                std::snprintf(notice, sizeof notice, DisplayText(kUsedUpFormat), name[slot]);
                hooks.show_notice(notice);
            }
        } else if (kind[slot] <= kLastStackableKind && count[slot] >= 1 && hooks.set_key_total) {
            hooks.set_key_total(name[slot], total, KeyScope::First);
        }
        if (hooks.update_item_count) hooks.update_item_count(name[slot], total);

        // Count, icon, worn position, cooldown and lock stay until the slot is
        // filled again.
        id[slot] = 0;
        kind[slot] = 0;
        quality[slot] = 0;
        level_req[slot] = 0;
        name[slot][0] = 0;
        desc[slot][0] = 0;
    }
}

void ItemBag::StartCooldown(int cooldownKind, int wornPosition, uint32_t seconds) {
    const uint32_t now = timeGetTime();
    auto start = [&](int slot) {
        cooldown_secs[slot] = int32_t(seconds);
        cooldown_start[slot] = now;
    };
    if (cooldownKind == 0) {
        if (wornPosition >= 1 && wornPosition <= kWornSlots) start(kBagSlots - 1 + wornPosition);
        return;
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (kind[slot] == cooldownKind) start(slot);
}

void ItemBag::ExpireCooldowns() {
    const uint32_t now = timeGetTime();
    for (int slot = 0; slot < kSlotCount; ++slot) {
        if (cooldown_secs[slot] == 0) continue;
        // Unsigned arithmetic on both sides: the clock wraps and so may a huge
        // length from the server.
        if (now - cooldown_start[slot] >= uint64_t(uint32_t(cooldown_secs[slot])) * 1000u) {
            cooldown_secs[slot] = 0;
            cooldown_start[slot] = 0;
        }
    }
}

void ItemBag::SwapSlots(int positionA, int positionB) {
    const int a = SlotOfPosition(positionA), b = SlotOfPosition(positionB);
    if (a < 0 || b < 0) return;
    std::swap(id[a], id[b]);
    std::swap(kind[a], kind[b]);
    std::swap(quality[a], quality[b]);
    std::swap(count[a], count[b]);
    std::swap(unclaimed_count[a], unclaimed_count[b]);
    std::swap(icon[a], icon[b]);
    std::swap(level_req[a], level_req[b]);
    std::swap(worn_position[a], worn_position[b]);
    std::swap(name[a], name[b]);
    std::swap(desc[a], desc[b]);
    std::swap(cooldown_secs[a], cooldown_secs[b]);
    std::swap(cooldown_start[a], cooldown_start[b]);
    std::swap(lock_flags[a], lock_flags[b]);
    RecountSameName(a);
    RecountSameName(b);
    if (hooks.remap_item_hotkeys) hooks.remap_item_hotkeys(a, b);
    if (hooks.swap_bag_slots) hooks.swap_bag_slots(a, b);
}

void ItemBag::RecountSameName(int slot) {
    if (!Valid(slot) || id[slot] <= 0 || kind[slot] > kLastStackableKind || count[slot] < 1) return;
    int total = 0;
    for (int s = 0; s < kBagSlots; ++s)
        if (id[s] > 0 && std::strcmp(name[s], name[slot]) == 0) total += count[s];
    PublishTotal(name[slot], total, KeyScope::First);
}

bool ItemBag::SetDescription(int32_t itemId, std::string_view text) {
    char shown[kDescSize];
    CopyText(text, shown, sizeof shown);
    if (hooks.description_arrived) hooks.description_arrived(itemId, shown);
    const int slot = FindSlot(itemId);
    if (slot < 0) return false;
    std::memcpy(desc[slot], shown, sizeof shown);
    return true;
}

void ItemBag::SetMoney(int32_t amount) {
    money = amount;
    if (hooks.money_changed) hooks.money_changed(amount);
}

void ItemBag::SetLock(int slot, int op) {
    if (!Valid(slot)) return;
    if (op == 0) lock_flags[slot] |= 1;
    if (op == 1) lock_flags[slot] &= ~1;
}

// ---------------------------------------------------------------- offers

void ItemBag::BeginOfferClamp() {
    for (int s = 0; s < kBagSlots; ++s) unclaimed_count[s] = count[s];
}

int ItemBag::ClampOffer(OfferWindow window, int32_t itemId, int typed) {
    const int slot = FindBagSlot(itemId);
    if (slot < 0 || count[slot] <= 1) return typed;
    const int limit = window == OfferWindow::Give ? CountSameName(slot) : unclaimed_count[slot];
    const int value = std::min(typed, limit);
    unclaimed_count[slot] -= value;
    return value;
}
