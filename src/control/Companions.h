// The companion list (the pets that travel with the player, server message 44)
// and the keyed texts (message 162) kept in the role record, the game screen's
// in-team flag and the auto-fight settings button. RoleAttr::UpdatePet,
// SetTextEntry, RemoveTextEntry and WinGame::SetInTeam live in Companions.cpp.
#pragma once
#include <cstdint>
#include <functional>

class MenuWindow;
class RoleAttr;

// Fields of a companion entry (RoleAttr::pets[i], 27 ints).
namespace companion {
constexpr int kId = 0;    // 0 = free entry
constexpr int kName = 1;  // 40 bytes over fields 1..10, display-converted
constexpr int kNameSize = 40;
constexpr int kValue8 = 11;    // sub-kind 8
constexpr int kValue7 = 12;    // sub-kind 7: fields 12 and 13
constexpr int kCmdCodes = 14;  // sub-kind 2: fields 14..19
constexpr int kHealth = 20;    // sub-kind 3: gauge value 0..50
constexpr int kMana = 21;      // sub-kind 4: gauge value 0..50
constexpr int kMode = 22;      // sub-kind 6: stance
constexpr int kState = 23;     // sub-kind 5: command state
constexpr int kMap = 24;       // map when added or renamed
constexpr int kMark = 26;      // byte 0: the pet is one of the character sheet's own
}  // namespace companion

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
