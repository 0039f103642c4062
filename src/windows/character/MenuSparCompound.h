// MenuSparCompound: the two-slot mixing window: rate 100 once both slots hold
// an item, and the "mix2" line.
#pragma once
#include "engine/WTypes.h"
#include "windows/character/MixWindow.h"

class MenuSparCompound : public MixWindow {
public:
    static const Layout kLayout;

    MenuSparCompound(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSparCompound() override;

protected:
    void DrawTexts(WCanvas* canvas, int ox, int oy) override;
};
