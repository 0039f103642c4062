// MapPortal: one portal of the current map with its name (minimap and its
// mouse-over read the list).
#pragma once

struct MapPortal {
    static constexpr int kNameSize = 100;
    int id = 0;
    int x = 0;  // walking cell
    int y = 0;
    char name[kNameSize] = {};  // at most 99 bytes, whole UTF-8 characters, terminated
};
