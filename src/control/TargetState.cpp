#include "control/TargetState.h"

Person* g_targetPerson = nullptr;
int32_t g_targetId = -1;
Person* g_selectedPerson = nullptr;
int32_t g_selectedId = 0;

void ResetTargetState() {
    g_targetPerson = nullptr;
    g_targetId = -1;
    g_selectedPerson = nullptr;
    g_selectedId = 0;
}
