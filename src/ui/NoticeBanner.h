// NoticeBanner: the notice line across the top of the screen. This keeps its text
// and shown flag; drawing comes with the toolkit's banner.
#pragma once
#include <cstdint>
#include <string>

#include "ui/ControlGeom.h"

class WCanvas;

class NoticeBanner {
public:
    void Show(const char* text);
    void Hide() { shown = 0; }
    bool IsShown() const { return shown != 0; }
    void Draw(WCanvas* canvas);

    ControlGeom geom;
    std::string text;
    uint8_t shown = 0;
};
