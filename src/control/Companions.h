// The companion list (the pets that travel with the player, server message 44)
// and the keyed texts (message 162) kept in the role record, the game screen's
// in-team flag and the auto-fight settings button. RoleAttr::UpdatePet and
// WinGame::SetInTeam live in Companions.cpp (the keyed texts' own steps,
// SetTextEntry and RemoveTextEntry, in scene/RoleAttr.cpp).
#pragma once
#include <cstdint>
#include <functional>

#include "scene/CompanionFields.h"

class MenuWindow;
class RoleAttr;

// The entry's name (terminated within its 40 bytes).
const char* CompanionName(const RoleAttr& role, int entry);

// What the companion list asks of the character sheet (tests replace it).
// Unset: the game's character sheet (MenuPerson) answers.
struct CompanionHooks {
    // The index (0..9) of the sheet's own pet record with that id, or -1.
    std::function<int(int32_t petId)> own_pet_index;
    // The sheet's companion index becomes k (-1 none).
    std::function<void(int k)> set_sheet_companion;
};
extern CompanionHooks g_companionHooks;

// The auto-fight settings button of the main bar: shows the settings window
// when hidden and hides it when shown (nothing without a window).
void OnAutoFightButton(MenuWindow* settings);
