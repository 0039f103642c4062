// The text the cursor carries while it holds an item taken from the bag or
// from a worn slot (cursor mode 16): "<icon> <item id> <slot> <name>". The item
// window and the character sheet write it with CarryItem; the key strip, the
// shortcut bar and the map read it with ReadHeldItem, so every window agrees
// on what is held.
#pragma once
#include <cstdint>

class GameCursor;
class ItemBag;

struct HeldItem {
    int32_t icon = 0;
    int32_t id = 0;
    int slot = -1;  // a bag slot 0..95 or a worn slot 96..105
};

// The cursor carries the item of `slot` (mode 16, its icon as the pointer).
// Nothing happens for a slot that holds no item.
void CarryItem(GameCursor& cursor, const ItemBag& bag, int slot);
// The item the cursor's text names, when that slot still holds it (same item
// id); false for any other text.
bool ReadHeldItem(const GameCursor& cursor, const ItemBag& bag, HeldItem& out);
