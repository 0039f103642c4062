#include "scene/HeldItem.h"

#include <cstdio>

#include "scene/GameCursor.h"
#include "scene/ItemBag.h"

namespace {

constexpr int kCarryMode = 16;

}  // namespace

void CarryItem(GameCursor& cursor, const ItemBag& bag, int slot) {
    if (!bag.HasItem(slot)) return;
    char text[GameCursor::kCommandSize];
    std::snprintf(text, sizeof text, "%d %d %d %s", int(bag.GetIconId(slot)), int(bag.GetId(slot)), slot,
                  bag.GetName(slot));
    cursor.SetMode(kCarryMode, text);
    cursor.drag_id = bag.GetIconId(slot);
}

bool ReadHeldItem(const GameCursor& cursor, const ItemBag& bag, HeldItem& out) {
    HeldItem h;
    if (std::sscanf(cursor.command, "%d %d %d", &h.icon, &h.id, &h.slot) != 3) return false;
    if (!bag.HasItem(h.slot) || bag.GetId(h.slot) != h.id) return false;
    out = h;
    return true;
}
