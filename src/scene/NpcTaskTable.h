// NpcTaskTable: task records of NPCs whose figure may not be on screen yet, kept
// so that their head mark can be set when they appear. At most 400 entries, one
// an NPC, in the order they were taken. Cleared when play begins and ends.
#pragma once
#include <cstdint>
#include <vector>

#include "scene/Person.h"

struct NpcTaskEntry {
    int32_t npc_id = 0;
    int32_t count = 0;  // records in use, at most 30
    NpcTaskRecord records[Person::kTaskRecords];
};

struct NpcTaskTable {
    static constexpr int kEntries = 400;
    // The entries taken. Only they take memory (3.7 KB each, 1.5 MB when full),
    // and it is given back when the table is cleared: a fixed array of all 400
    // in the program's data had every page of it made resident by the searches
    // that read each entry's id.
    std::vector<NpcTaskEntry> entries;

    // The entry of the id, or null.
    const NpcTaskEntry* Find(int32_t npcId) const;
    // The entry of the id, taken (empty) when missing; null for id 0 (no NPC's)
    // and when all 400 are taken.
    NpcTaskEntry* Take(int32_t npcId);
    // Forgets every entry and gives their memory back.
    void Clear();
};

// Never destroyed: the game object clears it as it goes, and a game object
// freed among the program's exit-time destructors may go after this file's.
extern NpcTaskTable& g_npcTaskTable;

// Task flag n of the player (false without a role record and for numbers
// outside the 8,000 flags).
bool TaskFlagSet(int32_t n);
// The player's level (0 without a role record).
int32_t PlayerLevel();
// Whether some counted record of the entry offers a task: a code whose flag is
// clear while the flag before it is set.
bool OffersTask(const NpcTaskEntry& e);
