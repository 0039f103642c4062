#include "windows/character/MenuPetCmd.h"

#include "scene/WindowStack.h"

MenuPetCmd::MenuPetCmd(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuPetCmd::~MenuPetCmd() = default;

bool MenuPetCmd::IsShown() { return shown_; }

void MenuPetCmd::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuPetCmd::Open(int) {
    shown_ = false;
    return 0;
}

void MenuPetCmd::SyncWithPets() { ++sync_count; }
