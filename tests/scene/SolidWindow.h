// A window for frame tests: always shown, it paints its whole rectangle in one
// RGB565 colour, so a test can see what lies over it and what it covers.
#pragma once
#include <cstdint>

#include "engine/WCanvas.h"
#include "engine/WObject.h"
#include "ui/MenuWindow.h"

class SolidWindow : public MenuWindow {
public:
    SolidWindow(int x, int y, int w, int h, uint16_t colour = 0xFFFF) : MenuWindow(x, y, w, h), colour_(colour) {}
    bool IsShown() override { return true; }
    void Draw(WCanvas* canvas) override {
        WBitmap b(w, h);
        b.Clear(colour_);
        canvas->SetPos(x, y);
        canvas->Draw(b);
    }

private:
    uint16_t colour_;
};
