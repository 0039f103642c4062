#include "scene/CellHover.h"

#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "ui/TcbImage.h"

void DrawCellHover(WCanvas* canvas, TcbImage& mark, int cx, int cy) {
    if (!canvas || !mark.HasPicture()) return;
    // The picture's top-left corner lies its anchor up and left of the point it is drawn at.
    DrawHudPicture(canvas, mark, cx - mark.w / 2 + mark.x, cy - mark.h / 2 + mark.y);
}
