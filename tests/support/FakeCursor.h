// The game's cursor as the toolkit sees it: a position and a mode that a move
// over a window may end.
#pragma once
#include "ui/UiCursor.h"

struct FakeCursor : UiCursor {
    int mouse_x = 0, mouse_y = 0, mode = 0;
    int PointerX() const override { return mouse_x; }
    int PointerY() const override { return mouse_y; }
    int CursorMode() const override { return mode; }
    void LeaveCursorMode() override { mode = 0; }
    void SetMode(int m) { mode = m; }
};
