// The walking code's route text: the direction digits of the walk under way.
#pragma once

constexpr int kWalkRouteSize = 100;
extern char g_walkRoute[kWalkRouteSize];
