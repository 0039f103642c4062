// The level fill of the skill and learning windows' group rows.
#pragma once

class ScrollBar;
class WCanvas;

// Draws `bar` (a horizontal bar that takes no input) at (x, y) of its window,
// its thumb filled to (level + 1) x 100 / cap percent of `width`: at most 100,
// a negative share shows 1 %. Nothing when cap is 0 or less.
void DrawSkillLevelBar(WCanvas* canvas, ScrollBar& bar, int width, int level, int cap, int x, int y);
