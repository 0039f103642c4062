// MenuEquipProficiency: the equipment-proficiency window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuEquipProficiency : public GameWindow {
public:
    MenuEquipProficiency(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuEquipProficiency() override;

    int32_t rate_percent = 0;  // the percentage it shows
};
