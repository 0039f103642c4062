// The mark of the hovered cell in the item and skill grids (the game's
// cell-hover picture) and the windows that keep such a mark.
#pragma once

class TcbImage;
class WCanvas;

// Item and skill icons in the grids are 32 x 32.
constexpr int kCellIconSize = 32;

// The cell-hover mark `mark` centred on the canvas point (cx, cy), the middle of
// the hovered cell's icon, whatever the picture's own size and anchor: every
// grid frames its hovered icon the same way. Nothing when not loaded.
void DrawCellHover(WCanvas* canvas, TcbImage& mark, int cx, int cy);

// A window that marks the cell under the pointer. The game's mouse routing
// tells every such shown window the pointer is not on that it has left, so
// that no mark stays behind on a cell the pointer has gone from.
class CellHoverWindow {
public:
    virtual ~CellHoverWindow() = default;
    virtual void OnPointerLeave() = 0;
};
