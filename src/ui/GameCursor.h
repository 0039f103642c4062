// GameCursor: the game's own mouse cursor (the system cursor stays hidden over the
// game area). This keeps its mode state; the animations come with the toolkit's
// cursor.
#pragma once
#include <cstdint>
#include <string>

class WCanvas;

class GameCursor {
public:
    void Draw(WCanvas* canvas, int x, int y);
    void SetMode(int m) { mode = m; }
    void LeaveMode() { mode = 0; }

    int mode = 0;
    int drag_id = 0;
    int cell_x = 0;
    int cell_y = 0;
    std::string command;
    int draw_x = 0;  // where the last Draw put it
    int draw_y = 0;
};
