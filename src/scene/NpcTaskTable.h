// NpcTaskTable: task records of NPCs whose figure may not be on screen yet, kept
// so that their head mark can be set when they appear. 400 entries; an entry with
// npc id 0 is free. Cleared when play ends.
#pragma once
#include <cstdint>

#include "scene/Person.h"

struct NpcTaskEntry {
    int32_t npc_id = 0;
    int32_t count = 0;  // records in use, at most 30
    NpcTaskRecord records[Person::kTaskRecords];
};

struct NpcTaskTable {
    static constexpr int kEntries = 400;
    NpcTaskEntry entries[kEntries];

    // The first entry of the id, or null.
    const NpcTaskEntry* Find(int32_t npcId) const;
    void Clear();
};

extern NpcTaskTable g_npcTaskTable;

// Task flag n of the player (false without a role record and for numbers
// outside the 8,000 flags).
bool TaskFlagSet(int32_t n);
// The player's level (0 without a role record).
int32_t PlayerLevel();
// Whether some counted record of the entry offers a task: a code whose flag is
// clear while the flag before it is set.
bool OffersTask(const NpcTaskEntry& e);
