// MenuProgress: the progress bar window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuProgress : public GameWindow {
public:
    MenuProgress(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuProgress() override;

    void ApplyRecord(uint8_t* record);
};
