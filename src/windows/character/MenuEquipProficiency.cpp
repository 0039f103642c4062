#include "windows/character/MenuEquipProficiency.h"

#include <cstdio>

#include "core/TextTable.h"
#include "windows/character/WindowParts.h"

const MixWindow::Layout MenuEquipProficiency::kLayout = {Kind::Proficiency,
                                                         "menu/equipproficiency.dat",
                                                         "menu/equipproficiency/back.tcb",
                                                         2,
                                                         {{14, 45}, {74, 45}},
                                                         28,
                                                         32,
                                                         93,
                                                         3,
                                                         "menu/equipproficiency/close.tca",
                                                         42,
                                                         28,
                                                         102,
                                                         125,
                                                         115,
                                                         130};

MenuEquipProficiency::MenuEquipProficiency(HINSTANCE, int x, int y, int w, int h) : MixWindow(kLayout, x, y, w, h) {}

MenuEquipProficiency::~MenuEquipProficiency() = default;

void MenuEquipProficiency::DrawTexts(WCanvas* canvas, int ox, int oy) {
    char text[100];
    std::snprintf(text, sizeof text, "%s:%d %%", GetTextLine(125), rate);
    winparts::DrawLabel(canvas, ox + 10, oy + 83, text, 0x000000);
    winparts::DrawLabel(canvas, ox + 16, oy + 14, GetTextLine(121), 0x000000);
    winparts::DrawLabel(canvas, ox + 11, oy + 33, GetTextLine(122), 0x000000);
    winparts::DrawLabel(canvas, ox + 60, oy + 33, GetTextLine(123), 0x000000);
}
