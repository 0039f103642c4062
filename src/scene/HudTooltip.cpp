// The head-up display's tooltips: the numbers behind the experience bar, the
// two gauges, the VIP insignia and the pets' gauges at the top left of the game
// screen, shown in the description popup while the mouse rests there.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "scene/GameCursor.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"

namespace {

// Display-text lines of the tooltips.
// Where the role panel draws its life and energy bars.
constexpr int kLifeBarX = 72, kLifeBarY = 50, kEnergyBarX = 44, kEnergyBarY = 78;
constexpr int kExpLine = 1869, kNextExpLine = 1870, kHpLine = 1871, kVigourLine = 1872, kMpLine = 1874;
constexpr int kVipLine = 1875, kPetHpLine = 1876, kPetMpLine = 1877;
// The sects whose second gauge is vigour.
constexpr int kVigourSectLines[] = {92, 87};

bool Inside(int v, int lo, int hi) { return v >= lo && v <= hi; }
bool InsideBelow(int v, int lo, int end) { return v >= lo && v < end; }

// The cursor modes that carry something (an item, a skill, a command) keep it
// while a tooltip shows.
bool CursorCarries(int mode) {
    switch (mode) {
        case 2:
        case 3:
        case 4:
        case 5:
        case 8:
        case 14:
        case 16:
        case 17:
        case 19:
        case 20:
        case 21:
        case 22:
        case 23:
        case 32:
        case 33:
        case 34:
        case 35:
        case 55:
        case 57:
        case 67:
        case 69: return true;
        default: return false;
    }
}

// Half the text's pixel width at 7 pixels a byte: the box's centre lies this
// far right of the gauge.
int HalfTextWidth(const char* text) { return int(7 * std::strlen(text) / 2); }

// Twice a pet's value out of 50, as a percentage; kept in range for any value.
int Twice(int32_t v) { return int(std::clamp<int64_t>(2 * int64_t(v), INT32_MIN, INT32_MAX)); }

bool SameFirstFourBytes(const char* a, const char* b) { return std::strncmp(a, b, 4) == 0; }

}  // namespace

int WinGame::UpdateHudTooltip(int x, int y) {
    DescPopup* popup = desc_popup.get();
    const RoleAttr* role = g_roleAttr;
    if (!popup || !role) return 0;
    char* text = popup->text;
    const size_t size = sizeof popup->text;
    auto leaveCursorMode = [this] {
        if (cursor && !CursorCarries(cursor->mode)) cursor->LeaveMode();
    };

    if (Inside(x, 84, 172) && Inside(y, 11, 18)) {
        leaveCursorMode();
        std::snprintf(text, size, "%s%d\n%s%d\n", GetTextLine(kExpLine), role->exp, GetTextLine(kNextExpLine),
                      role->next_level_exp);
        GbkToDisplayInPlace(text);
        popup->SetAnchor(25, 156, 186, 1);
        return 1;
    }
    // Each bar's own picture names that bar wherever the pointer is on it (a
    // tall bar reaches past its fixed place, into the other bar's); the fixed
    // places count besides.
    const auto onBar = [&](const WAlphaBitmap& bar, int left, int top) {
        return x >= left && x < left + bar.GetW() && y >= top && y < top + bar.GetH();
    };
    const bool onLifeBar = onBar(bar_images[0], kLifeBarX, kLifeBarY);
    const bool onEnergyBar = !onLifeBar && onBar(bar_images[1], kEnergyBarX, kEnergyBarY);
    if (onLifeBar || (!onEnergyBar && InsideBelow(x, 72, 102) && InsideBelow(y, 50, 80))) {
        leaveCursorMode();
        std::snprintf(text, size, "%s%d/%d", GetTextLine(kHpLine), role->hp, role->max_hp);
        GbkToDisplayInPlace(text);
        popup->SetAnchor(33, 139, 139 + bar_images[0].GetW() + HalfTextWidth(text), 1);
        return 1;
    }
    if (onEnergyBar || (InsideBelow(x, 45, 74) && InsideBelow(y, 78, 107))) {
        leaveCursorMode();
        bool vigour = false;
        for (int line : kVigourSectLines) vigour = vigour || SameFirstFourBytes(role->sect, GetTextLine(line));
        if (vigour)
            std::snprintf(text, size, "%s%d/%d", GetTextLine(kVigourLine), role->vigour, role->max_vigour);
        else
            std::snprintf(text, size, "%s%d/%d", GetTextLine(kMpLine), role->mp, role->max_mp);
        GbkToDisplayInPlace(text);
        popup->SetAnchor(44, 133, 133 + bar_images[1].GetW() + HalfTextWidth(text), 1);
        return 1;
    }

    int insignia_w = 0;
    int insignia = 0;
    if (g_hero) {
        g_hero->icon_level = role->vip_level;
        insignia = MeasureLevelIcons(g_hero, &insignia_w);
    }
    if (Inside(x, 108, 108 + insignia_w) && Inside(y, 47, 59)) {
        leaveCursorMode();
        popup->SetAnchor(67, 0, 148, 1);
        char line[100];
        std::snprintf(line, sizeof line, "%s %d", GetTextLine(kVipLine), insignia);
        std::snprintf(text, size, "%s", GbkToDisplay(line));
        return 1;
    }

    // Pet gauges: the text is set, the move is not taken. A later pet that
    // matches too overwrites the text.
    const int pets =
        role->pet_count < 0 ? 0 : (role->pet_count > RoleAttr::kPetSlots ? RoleAttr::kPetSlots : role->pet_count);
    const int petHpW = pet_bars[0].GetW(), petMpW = pet_bars[1].GetW();
    auto setPetText = [&](int line, int value, int top, int bottom, int centre) {
        leaveCursorMode();
        std::snprintf(text, size, "%s %d %%", GetTextLine(line), value);
        GbkToDisplayInPlace(text);
        popup->SetAnchor(top, bottom, centre + HalfTextWidth(text), 1);
    };
    for (int i = 0; i < pets; ++i) {
        const int32_t* pet = role->pets[i];
        if ((pet[26] & 0xFF) != 0) {
            // The left slot: the character sheet's percentages of this pet.
            int hp = 0, mp = 0;
            // The sheet answers from its record of the pet; without one nothing is shown.
            if (!pet_sheet_percent || !pet_sheet_percent(pet[0], &hp, &mp)) continue;
            if (Inside(x, 110, 124) && Inside(y, 79, 93)) setPetText(kPetHpLine, hp, 81, 100, 100 + petHpW);
            if (Inside(x, 129, 142) && Inside(y, 79, 93)) setPetText(kPetMpLine, mp, 90, 95, 95 + petMpW);
        } else {
            // The right slot shows the selected pet. No entry is selected (-1)
            // or every pet is (99): nothing to read, the regions stay silent.
            const int source = role->selected_pet == role->sheet_pet ? i : role->selected_pet;
            if (source < 0 || source >= RoleAttr::kPetSlots) continue;
            const int32_t* shown = role->pets[source];
            if (Inside(x, 169, 183) && Inside(y, 79, 93))
                setPetText(kPetHpLine, Twice(shown[20]), 119, 100, 130 + petHpW);
            if (Inside(x, 188, 202) && Inside(y, 79, 93))
                setPetText(kPetMpLine, Twice(shown[21]), 128, 95, 95 + petMpW);
        }
    }
    return 0;
}
