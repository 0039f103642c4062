// The player's selected attack target: the Person and the id it had when it was
// chosen. The Person may have been reused for another actor since; IsTargetValid
// (core/GameChecks.h) tells and drops a stale selection.
#pragma once
#include <cstdint>

class Person;

extern Person* g_targetPerson;  // null: no target
extern int32_t g_targetId;      // -1: no target
// The actor last picked by a click and the id it carried then (same rule: the
// Person may since hold another actor).
extern Person* g_selectedPerson;
extern int32_t g_selectedId;
// 1: clicks and hovering pick other players; 0: they pass through them (F11).
extern uint8_t g_clickPlayers;

// The selected character when the selection is still valid (the Person still
// carries that id, above 0, and is not dead), else null.
Person* ValidSelection();

// Drops the target and the selection and lets clicks pick players again (tests,
// a new session).
void ResetTargetState();
