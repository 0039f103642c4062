// The player's selected attack target: the Person and the id it had when it was
// chosen. The Person may have been reused for another actor since; IsTargetValid
// (core/GameChecks.h) tells and drops a stale selection.
#pragma once
#include <cstdint>

class Person;

extern Person* g_targetPerson;  // null: no target
extern int32_t g_targetId;      // -1: no target

// The character last clicked and the id it had then; valid while the Person
// still carries that id (> 0) and is not dead.
extern Person* g_selectedPerson;
extern int32_t g_selectedId;
// The selected character when the selection is still valid, else null.
Person* ValidSelection();

// Drops the selection (tests, a new session).
void ResetTargetState();
