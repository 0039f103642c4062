// The game screen's hit tests of the HUD's team rows and pet icons.
#include <algorithm>

#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "windows/GameWindows.h"

// The panel of team members: rows of 70 pixels from y 105 for the members other
// than the player, drawn while the player is in a team.
int WinGame::TeamRowAt(int x, int y) const {
    const TeamModel* team = windows ? windows->team.get() : nullptr;
    // The same condition the HUD draws the panel under.
    if (!team || !in_team || !chat_follows_newest || x < 6 || x > 118 || y < 105) return -1;
    const int32_t own = g_hero ? g_hero->real_id : 0;
    int k = 0;
    while (k < TeamModel::kMembers && team->member_ids[k] != 0 && team->member_ids[k] != own) ++k;
    int row = (y - 105) / 70;
    if (row >= k) ++row;  // the player's own entry takes no row
    return row < TeamModel::kMembers && team->member_ids[row] > 0 ? row : -1;
}

// The pet icons beside the role panel: the right one shows the current pet,
// the left one the pet whose entry carries the mark.
int WinGame::PetAt(int x, int y) const {
    const RoleAttr* role = g_roleAttr;
    if (!role || role->pet_count == 0 || role->selected_pet == -1 || role->selected_pet == 99) return -1;
    const int count = std::clamp(role->pet_count, 0, RoleAttr::kPetSlots);
    const bool rowHit = y >= 98 && y <= 126;
    for (int i = 0; i < count; ++i) {
        const bool marked = (role->pets[i][26] & 0xFF) != 0;
        if (rowHit && !marked && x >= 170 && x <= 198) {
            // The current pet's index is the server's: only 0..3 name an entry.
            const int current = role->selected_pet;
            if (current >= 0 && current < RoleAttr::kPetSlots) return role->pets[current][0];
            continue;
        }
        if (rowHit && marked && x >= 111 && x <= 139) return role->pets[i][0];
    }
    return -1;
}
