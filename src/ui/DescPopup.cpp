#include "ui/DescPopup.h"

TooltipHook g_tooltipHook = nullptr;

DescPopup::DescPopup(MenuWindow* owner, int x, int y, int w, int h) { geom.Init(owner, x, y, w, h); }

void DescPopup::Clear(WPARAM, LPARAM lParam) {
    top = int(uint32_t(lParam) & 0xFFFF);
    bottom = int((uint32_t(lParam) >> 16) & 0xFFFF);
    slot = 0;
    text[0] = '\0';
    anchored = 0;
    subject = nullptr;
}

void DescPopup::SetAnchor(int newTop, int newBottom, int centreX, int isAnchored) {
    top = newTop;
    bottom = newBottom;
    centre_x = centreX;
    anchored = isAnchored;
}
