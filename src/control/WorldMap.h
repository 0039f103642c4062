// WorldMap: the world map with its automatic route across maps.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

class WorldMap {
public:
    void SetPlaceMarks(RecordView record);
    void SetCurrentMap(int map);
    void StartRoute(int a, int b, int c);
    // When play ends: what the server handed over belongs to the ended session.
    // TODO(#31): the route and the marks the window keeps itself.
    void Reset() { inbox = RecordInbox{}; }

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
