// DescPopup: the game's tooltip, a framed box of text drawn above everything
// else. It shows either the description of the slot under the mouse in its
// subject window, or a plain text that a window or the head-up display copied
// into `text`. This holds the placement and the content; the box's drawing comes
// with the description windows.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/ControlGeom.h"

class MenuWindow;

class DescPopup {
public:
    static constexpr int kTextSize = 500;

    DescPopup(MenuWindow* owner, int x, int y, int w, int h);

    // Follow mode at the point (x in the low, y in the high 16 bits): no slot,
    // no text, no subject.
    void Clear(WPARAM wParam, LPARAM lParam);
    // Places the box: anchored non-zero fixes it at (top, bottom, centre x).
    void SetAnchor(int top, int bottom, int centreX, int anchored);

    ControlGeom geom;
    int slot = 0;      // hovered slot of the subject window, from 1; 0 = none
    int top = 0;       // anchored: top edge; following: the pointer's x
    int bottom = 0;    // anchored: lower limit (0 = same as top); following: the pointer's y - 16
    int centre_x = 0;  // anchored: horizontal centre of the box
    int anchored = 0;  // 0 = the box follows the mouse cursor
    MenuWindow* subject = nullptr;  // window whose slot is described; null = show `text`
    char text[kTextSize] = {};      // plain text shown when there is no subject
};

// The tooltip hook of the text controls: called with the control's tip and its
// top-left corner on the screen (x in the low, y in the high 16 bits). Null when
// no game screen takes tooltips.
using TooltipHook = void (*)(const char* text, LPARAM point);
extern TooltipHook g_tooltipHook;
