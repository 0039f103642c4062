// WorldMap: the world map with its automatic route across maps.
#pragma once
#include <cstdint>

class WorldMap {
public:
    void SetPlaceMarks(uint8_t* payload);
    void SetCurrentMap(int map);
    void StartRoute(int a, int b, int c);

};
