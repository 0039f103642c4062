#include "control/WalkRoute.h"

char g_walkRoute[kWalkRouteSize] = {};
