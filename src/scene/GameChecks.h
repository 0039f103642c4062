// Small checks and hooks the windows, menus and the head-up display share: the
// selected target's validity, the tooltip text of the text controls, and the
// role checks that gate entries of the popup menus.
#pragma once

#include "engine/WTypes.h"

// True while a target is selected (g_targetId above 0) and its Person still
// carries that id. Otherwise the selection is dropped (id -1, no Person).
bool IsTargetValid();

// Shows `text` in the game's description popup, anchored 25 pixels below the
// point (x in the low, y in the high 16 bits) and centred on its x. At most 499
// bytes are kept, never cutting a character in two. Without a game nothing
// happens. The game installs it as the tooltip hook of the text controls.
void ShowDescText(const char* text, LPARAM point);

// True when the role's organisation rank allows inviting players into the
// organisation (rank 5 or more).
bool CanInviteToOrg();

// The gate of the level-bound entry of the player menu. No level opens it: the
// entry stays hidden.
bool RoleLevelCheck();
