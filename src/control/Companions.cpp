// The companion list and the keyed texts of the role record, kept as the
// server's records 44 and 162 say, and the small game-screen setters beside
// them. Everything the records carry is untrusted: pet ids are looked up, never
// used as indexes, and texts are copied with bounds.
#include "control/Companions.h"

#include "ui/ChosenRow.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string_view>

#include "core/Audio.h"
#include "core/Charset.h"
#include "net/RecordView.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ControlHolders.h"
#include "ui/MenuWindow.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetCmd.h"

CompanionHooks g_companionHooks;

namespace {

char* NameOf(RoleAttr& role, int entry) { return reinterpret_cast<char*>(&role.pets[entry][companion::kName]); }

bool OwnPet(const RoleAttr& role, int entry) { return (role.pets[entry][companion::kMark] & 0xFF) != 0; }

MenuPerson* Sheet() { return g_game && g_game->windows ? g_game->windows->person.get() : nullptr; }

int OwnPetIndex(int32_t petId) {
    int j = -1;
    if (g_companionHooks.own_pet_index)
        j = g_companionHooks.own_pet_index(petId);
    else if (const MenuPerson* sheet = Sheet())
        for (int k = 0; k < sheet->OwnPetCount() && k < int(sheet->pets.size()); ++k)
            if (petId != 0 && sheet->pets[size_t(k)].id == uint32_t(petId)) {
                j = k;
                break;
            }
    return j >= 0 && j < 10 ? j : -1;
}

// The sheet's pet that is out: the pet item line and the pet windows read it.
void SetSheetCompanion(int k) {
    if (g_companionHooks.set_sheet_companion)
        g_companionHooks.set_sheet_companion(k);
    else if (MenuPerson* sheet = Sheet())
        sheet->active_pet = k >= 0 && k < sheet->OwnPetCount() ? k : -1;
}

}  // namespace

const char* CompanionName(const RoleAttr& role, int entry) {
    if (entry < 0 || entry >= RoleAttr::kPetSlots) return "";
    return reinterpret_cast<const char*>(&role.pets[entry][companion::kName]);
}

void RoleAttr::UpdatePet(RecordView rec) {
    if (g_game && g_game->windows && !g_game->windows->person)
        g_game->windows->person = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
    // The record's last byte is its terminating 0: fields must end before it.
    const size_t end = rec.Size() ? rec.Size() - 1 : 0;
    const auto fits = [end](size_t off, size_t n) { return off + n <= end; };
    if (!fits(0, 5)) return;
    const int kind = rec.U8(0);
    const int32_t id = rec.I32(1);
    // Id 0 marks a free entry; no record may name it.
    if (id == 0) return;

    int count = std::clamp(pet_count, 0, kPetSlots);
    int i = -1;
    for (int k = 0; k < kPetSlots; ++k)
        if (pets[k][companion::kId] == id) {
            i = k;
            break;
        }
    const int j = OwnPetIndex(id);

    if (kind == 1) {
        char name[companion::kNameSize];
        const std::string_view text = rec.Text(5);
        char raw[companion::kNameSize + 8] = {};
        std::memcpy(raw, text.data(), std::min(text.size(), sizeof raw - 1));
        std::memset(name, 0, sizeof name);
        CopyStringN(name, raw, companion::kNameSize, companion::kNameSize - 1);
        GbkToDisplayInPlace(name);
        if (i < 0) {
            for (int k = 0; k < kPetSlots && i < 0; ++k)
                if (pets[k][companion::kId] == 0) i = k;
            if (i < 0) return;  // four are listed: a fifth is not kept
            std::fill(std::begin(pets[i]), std::end(pets[i]), 0);
            pets[i][companion::kId] = id;
            count = std::min(count + 1, kPetSlots);
            if (j >= 0) {
                pets[i][companion::kMark] |= 1;
                SetSheetCompanion(j);
                sheet_pet = count - 1;
            }
        }
        std::memcpy(NameOf(*this, i), name, companion::kNameSize);
        pets[i][companion::kMap] = map_id;
        pet_count = count;
        if (selected_pet == -1) selected_pet = 0;
        return;
    }
    if (i < 0) return;  // not listed: only an add may name a new pet

    switch (kind) {
        case 0: {
            for (int k = i; k + 1 < kPetSlots; ++k) std::copy(std::begin(pets[k + 1]), std::end(pets[k + 1]), pets[k]);
            std::fill(std::begin(pets[kPetSlots - 1]), std::end(pets[kPetSlots - 1]), 0);
            if (j >= 0) {
                SetSheetCompanion(-1);
                sheet_pet = -1;
            } else if (sheet_pet > i) {
                --sheet_pet;  // the pet bar's entry moved down with its companion
            }
            count = std::max(count - 1, 0);
            pet_count = count;
            // The choice follows its companion down the list; "all" stays all
            // while any is left; a chosen companion that left takes the choice
            // with it (commands never go to the one that moved into its place).
            if (selected_pet == MenuPetCmd::kAllCompanions) {
                if (count == 0) selected_pet = -1;
            } else {
                MoveChosen(selected_pet, ChosenAfterRemove(selected_pet, i));
            }
            if (selected_pet >= 0 && selected_pet < count) {
                const int k = OwnPetIndex(pets[selected_pet][companion::kId]);
                if (k >= 0) {
                    SetSheetCompanion(k);
                    sheet_pet = selected_pet;
                }
            }
            return;
        }
        case 2:
            if (!fits(5, 12)) return;
            for (int k = 0; k < 6; ++k) pets[i][companion::kCmdCodes + k] = rec.U16(5 + 2 * size_t(k));
            break;
        case 3:
        case 4:
            if (!fits(5, 1)) return;
            if (!OwnPet(*this, i)) pets[i][kind == 3 ? companion::kHealth : companion::kMana] = rec.I8(5);
            break;
        case 5:
            if (!fits(5, 2)) return;
            pets[i][companion::kState] = rec.U16(5);
            break;
        case 6:
            if (!fits(5, 1)) return;
            pets[i][companion::kMode] = rec.I8(5);
            break;
        case 7:
            if (!fits(5, 4)) return;
            pets[i][companion::kValue7] = rec.U16(5);
            pets[i][companion::kValue7 + 1] = rec.U16(7);
            break;
        case 8:
            if (!fits(5, 4)) return;
            pets[i][companion::kValue8] = rec.I32(5);
            break;
        default: return;
    }
    // The HUD cuts the companion gauges from the health and mana values every
    // frame, so a changed value shows in the next frame.
}

void OnAutoFightButton(MenuWindow* settings) {
    if (!settings) return;
    settings->Show(!settings->IsShown());
}
