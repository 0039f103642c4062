#include "control/WorldMap.h"

void WorldMap::SetPlaceMarks(RecordView record) { inbox.Take("SetPlaceMarks", record); }
void WorldMap::SetCurrentMap(int) {}
void WorldMap::StartRoute(int, int, int) {}
