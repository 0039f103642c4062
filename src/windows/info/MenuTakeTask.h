// MenuTakeTask: the task acceptance window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuTakeTask : public GameWindow {
public:
    MenuTakeTask(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTakeTask() override;

    void SetTask(uint8_t* payload);
};
