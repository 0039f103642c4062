// A character sheet in the game's slot holding pet records with the given ids;
// the first `own` of them are the player's own pets.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "scene/WinGame.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"

inline MenuPerson& MakeSheetWithPets(int own, std::initializer_list<uint32_t> ids) {
    auto& sheet = g_game->windows->person;
    sheet = std::make_unique<MenuPerson>(nullptr, 0, 0, 0, 0);
    sheet->own_count = own;
    size_t i = 0;
    for (uint32_t id : ids)
        if (i < sheet->pets.size()) sheet->pets[i++].id = id;
    return *sheet;
}
