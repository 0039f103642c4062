#include "windows/character/MenuJSCompound.h"

#include <cstdio>

#include "core/TextTable.h"
#include "windows/character/WindowParts.h"

const MixWindow::Layout MenuJSCompound::kLayout = {Kind::FiveSlot,
                                                   "menu/JSCompound.dat",
                                                   "menu/JSCompound/back.tcb",
                                                   5,
                                                   {{36, 39}, {158, 39}, {99, 83}, {36, 134}, {158, 134}},
                                                   40,
                                                   30,
                                                   205,
                                                   10,
                                                   "menu/JSCompound/close.tca",
                                                   0,
                                                   155,
                                                   170,
                                                   353,
                                                   230,
                                                   200};

MenuJSCompound::MenuJSCompound(HINSTANCE, int x, int y, int w, int h) : MixWindow(kLayout, x, y, w, h) {}

MenuJSCompound::~MenuJSCompound() = default;

void MenuJSCompound::DrawTexts(WCanvas* canvas, int ox, int oy) {
    char text[100];
    std::snprintf(text, sizeof text, "%d%%", rate);
    winparts::DrawLabel(canvas, ox + 102, oy + 176, text, 0x000000);
    std::snprintf(text, sizeof text, "%s:", GetTextLine(124));
    winparts::DrawLabel(canvas, ox + 9, oy + 175, text, 0x000000);
    winparts::DrawLabel(canvas, ox + 70, oy + 10, GetTextLine(471), 0x000000);
}
