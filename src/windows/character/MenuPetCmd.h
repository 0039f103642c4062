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

    int sync_count = 0;  // SyncWithPets calls
};
