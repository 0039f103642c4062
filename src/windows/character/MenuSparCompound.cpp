#include "windows/character/MenuSparCompound.h"

#include <cstdio>

#include "core/TextTable.h"
#include "windows/character/WindowParts.h"

const MixWindow::Layout MenuSparCompound::kLayout = {Kind::TwoSlot,
                                                     "menu/sparcompound.dat",
                                                     "menu/sparcompound/back.tcb",
                                                     2,
                                                     {{14, 45}, {74, 45}},
                                                     28,
                                                     32,
                                                     93,
                                                     2,
                                                     "menu/sparcompound/close.tca",
                                                     42,
                                                     32,
                                                     102,
                                                     353,
                                                     115,
                                                     130};

MenuSparCompound::MenuSparCompound(HINSTANCE, int x, int y, int w, int h) : MixWindow(kLayout, x, y, w, h) {}

MenuSparCompound::~MenuSparCompound() = default;

void MenuSparCompound::DrawTexts(WCanvas* canvas, int ox, int oy) {
    char text[100];
    std::snprintf(text, sizeof text, "%s:%d %%", GetTextLine(124), rate);
    winparts::DrawLabel(canvas, ox + 2, oy + 83, text, 0x000000);
    winparts::DrawLabel(canvas, ox + 2, oy + 18, GetTextLine(471), 0x000000);
    winparts::DrawLabel(canvas, ox + 2, oy + 33, GetTextLine(123), 0x000000);
    winparts::DrawLabel(canvas, ox + 60, oy + 33, GetTextLine(123), 0x000000);
}
