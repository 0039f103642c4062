#include "scene/AreaSelect.h"

#include <algorithm>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "scene/Person.h"
#include "scene/PersonScene.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ViewOrigin.h"

namespace {

// Whether the actor keeps its mark as it is: a free entry, the selected and
// the hovered actor.
bool KeepsMark(const Person* p) {
    return !p || p->id == -1 || p == g_selectedPerson || p == g_personScene.hover_person;
}

// One coordinate of the corner: the pointer's cell limited to the span on its
// side of the anchor.
int LimitToSpan(int cell, int anchor, int span) {
    if (cell >= anchor) return std::min(cell, anchor + span - 1);
    return std::max(cell, anchor - span + 1);
}

void DrawLine(WCanvas* canvas, int x, int y, int length, bool vertical) {
    WLine line;
    if (!line.Create(length, AreaSelect::kLineColour, vertical)) return;
    canvas->SetPos(x, y);
    canvas->Draw(line);
}

}  // namespace

void AreaSelect::SetActive(bool on) {
    active = on ? 1 : 0;
    if (on) return;
    for (Person* p : g_persons)
        if (!KeepsMark(p)) p->selected = 0;
}

void AreaSelect::Follow(int px, int py) {
    if (!active || !g_hero) return;
    // The view's pixel shift while the player steps between cells.
    const int shiftX = g_personScene.view_base_x - g_personScene.view_x;
    const int shiftY = g_personScene.view_base_y - g_personScene.view_y;
    const int q = (g_hero->x * 48 - shiftX + px - 406) / 48;
    const int r = (g_hero->y * 32 + shiftY - py + 318) / 32;
    corner_x = LimitToSpan(q, anchor_x, span_x);
    corner_y = LimitToSpan(r, anchor_y, span_y);
}

void AreaSelect::Draw(WCanvas* canvas) {
    if (!active || !canvas || !g_hero) return;
    const int x0 = std::min(anchor_x, corner_x), x1 = std::max(anchor_x, corner_x);
    const int y0 = std::min(anchor_y, corner_y), y1 = std::max(anchor_y, corner_y);
    const int width = (x1 - x0 + 1) * 48, height = (y1 - y0 + 1) * 32;
    const ViewOrigin o = CurrentViewOrigin();
    // The box's lower-left corner; rows grow upward on the screen.
    const int px = (x0 - g_hero->x) * 48 + 406 + o.x;
    const int py = (g_hero->y - y0 + 10) * 32 + o.y;
    DrawLine(canvas, px, py, width, false);
    DrawLine(canvas, px, py - height, width, false);
    DrawLine(canvas, px, py - height, height, true);
    DrawLine(canvas, px + width, py - height, height, true);
    for (Person* p : g_persons) {
        if (KeepsMark(p)) continue;
        const bool inside = p->x >= x0 && p->x <= x1 && p->y >= y0 && p->y <= y1;
        p->selected = inside && WinGame::IsSelectable(p) ? 1 : 0;
    }
}
