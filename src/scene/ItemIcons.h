// The item icon table: one picture per item icon number (0..9999), loaded from
// the item pack ("item/bag/%04d.tcb") on first use and kept for the whole run in
// g_itemIcons. Every window, the shortcut bar, the bag and the HUD share it.
//
// Icon numbers come from item records and from other players' records (16-bit,
// possibly negative), so a number outside the table never indexes it: it gets
// the shared fallback picture "item/bag/01.tcb" instead.
#pragma once

class TcbImage;

constexpr const char* kItemIconFallbackPath = "item/bag/01.tcb";

// True when `icon` has an entry of its own in the table.
bool IsItemIconNumber(int icon);

// The picture of an icon number, created and loaded on first use (a missing or
// broken file loads the fallback into the same entry; the entry stays either
// way and the pack is not read again for that number). A number outside the
// table gives the shared fallback picture. Never null; the picture may be empty
// when even the fallback is missing.
TcbImage* LoadItemIcon(int icon);

// The picture already loaded for an icon number, without touching the packs:
// the table entry (null until loaded) or, outside the table, the fallback
// picture (null until some out-of-range number loaded it). For drawing paths.
TcbImage* FindItemIcon(int icon);
