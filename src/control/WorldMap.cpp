#include "control/WorldMap.h"

void WorldMap::SetPlaceMarks(uint8_t*) {}
void WorldMap::SetCurrentMap(int) {}
void WorldMap::StartRoute(int, int, int) {}
