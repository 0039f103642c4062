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

// Whether the actor is one of the player's own pets.
bool IsOwnPet(const Person* p);
// Whether the player's attacks may aim at the actor: never the player's own
// figure nor one of his pets. Every choice of an attack target asks here (the
// pointer's sword and a press with it, Tab, a melee skill's aim and strike, the
// hunt, the pets' attack); a right press's lock leaves out the pets.
bool IsAttackTarget(const Person* p);

// Drops the target and the selection and lets clicks pick players again (tests,
// a new session).
void ResetTargetState();
