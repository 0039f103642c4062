// MenuEquipProficiency: the equipment-proficiency mixing window: two slots, the
// rate asked of the server ("mix3 ? ...", answered by record 37 subtype 0) and
// the "mix3" line.
#pragma once
#include "engine/WTypes.h"
#include "windows/character/MixWindow.h"

class MenuEquipProficiency : public MixWindow {
public:
    static const Layout kLayout;

    MenuEquipProficiency(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuEquipProficiency() override;

protected:
    void DrawTexts(WCanvas* canvas, int ox, int oy) override;
};
