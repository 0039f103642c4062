#include "ui/GameCursor.h"

void GameCursor::Draw(WCanvas*, int x, int y) {
    draw_x = x;
    draw_y = y;
}
