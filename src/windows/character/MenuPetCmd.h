// MenuPetCmd: the pet command bar.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuPetCmd : public GameWindow {
public:
    MenuPetCmd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPetCmd() override;

    void SyncWithPets();
    // Moves the bar up or down by dy (it follows the main bar's lowering slide).
    void ShiftY(int dy) {
        SetY(y + dy);
        redraw = 1;
    }

    int sync_count = 0;  // SyncWithPets calls
};
