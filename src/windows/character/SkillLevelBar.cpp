#include "windows/character/SkillLevelBar.h"

#include "ui/ScrollBar.h"

void DrawSkillLevelBar(WCanvas* canvas, ScrollBar& bar, int width, int level, int cap, int x, int y) {
    if (cap <= 0) return;
    int p = (level + 1) * 100 / cap;
    if (p > 100) p = 100;
    if (p < 0) p = 1;
    bar.geom.x = x;
    bar.geom.y = y;
    bar.SetThumbLength(width * p / 100);
    bar.pos_x = 0;
    bar.geom.dirty = 1;
    bar.Render(canvas, 0, 255);
}
