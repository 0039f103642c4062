// The player's selected attack target: the Person and the id it had when it was
// chosen. The Person may have been reused for another actor since; IsTargetValid
// (core/GameChecks.h) tells and drops a stale selection.
#pragma once
#include <cstdint>

class Person;

extern Person* g_targetPerson;  // null: no target
extern int32_t g_targetId;      // -1: no target
// The actor the player last clicked or picked by Tab, with its id then.
extern Person* g_selectedPerson;  // null: none
extern int32_t g_selectedId;      // 0: none

// Drops the selection (tests, a new session).
void ResetTargetState();
