// MenuPetCmd: the pet command bar.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuPetCmd : public MenuWindow {
public:
    MenuPetCmd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuPetCmd() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SyncWithPets();

    int sync_count = 0;  // SyncWithPets calls

private:
    bool shown_ = false;
};
