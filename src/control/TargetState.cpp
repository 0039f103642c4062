#include "control/TargetState.h"

Person* g_targetPerson = nullptr;
int32_t g_targetId = -1;

void ResetTargetState() {
    g_targetPerson = nullptr;
    g_targetId = -1;
}
