#include "ui/DrawScope.h"

#include "engine/WCanvas.h"
#include "ui/ControlGeom.h"

DrawScope::DrawScope(WCanvas* c, ControlGeom& geom, int& dirtyFlag) : DrawScope(c, geom.draw_depth, dirtyFlag) {}

DrawScope::DrawScope(WCanvas* c, int& drawDepth, int& dirtyFlag)
    : saved_redraw(c ? c->change : 0), canvas(c), depth(&drawDepth), dirty(&dirtyFlag) {
    ++drawDepth;
}

DrawScope::DrawScope(WCanvas* c) : saved_redraw(c ? c->change : 0), canvas(c) {}

DrawScope::~DrawScope() {
    if (depth && dirty) {
        --*depth;
        if (*depth == 0) *dirty = 0;
    }
    if (canvas) canvas->change = uint8_t(saved_redraw);
}
