// MenuQuest: the quest log window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuQuest : public GameWindow {
public:
    MenuQuest(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuQuest() override;

    void UpdateQuest(uint8_t* payload);
};
