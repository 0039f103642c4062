// The rules of hovering that the game screen (control/Hover.cpp) and the
// windows share: the cursor modes that stay, a key slot's potion text.
#pragma once
#include <cstdint>

namespace hover {

// Cursor modes the pointer keeps while hovering (a command waits for its
// target or something is carried); any other mode ends over the HUD and links.
bool IsBusyMode(int mode);
// The text a key slot holding the item with icon number `icon` shows after the
// item's name (potions 9100..9125), or null.
const char* PotionEffectText(int icon);
// Status descriptions are asked for at most once a second, whatever icon.
constexpr uint32_t kStatusDescInterval = 1000;

}  // namespace hover
