#include "scene/TargetState.h"

#include "scene/Person.h"
#include "scene/PersonScene.h"

Person* g_targetPerson = nullptr;
int32_t g_targetId = -1;
Person* g_selectedPerson = nullptr;
int32_t g_selectedId = -1;
uint8_t g_clickPlayers = 1;

Person* ValidSelection() {
    Person* p = g_selectedPerson;
    if (!p || p->id <= 0 || p->id != g_selectedId || p->if_die) return nullptr;
    return p;
}

bool IsOwnPet(const Person* p) { return p && p->is_player == 0 && g_personScene.IsCompanion(p->id); }

bool IsAttackTarget(const Person* p) { return p && p != g_hero && p->iFlag != 1 && !IsOwnPet(p); }

void ResetTargetState() {
    g_targetPerson = nullptr;
    g_targetId = -1;
    g_selectedPerson = nullptr;
    g_selectedId = -1;
    g_clickPlayers = 1;
}
