// MenuJSCompound: the five-slot mixing window of the main bar: items of one
// kind from different bag positions, rate 20, 30, 50 or 90 for 2 to 5 items,
// and the "mix5" line.
#pragma once
#include "engine/WTypes.h"
#include "windows/character/MixWindow.h"

class MenuJSCompound : public MixWindow {
public:
    static const Layout kLayout;

    MenuJSCompound(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuJSCompound() override;

protected:
    void DrawTexts(WCanvas* canvas, int ox, int oy) override;
};
