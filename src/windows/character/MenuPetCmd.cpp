#include "windows/character/MenuPetCmd.h"

MenuPetCmd::MenuPetCmd(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuPetCmd::~MenuPetCmd() = default;

void MenuPetCmd::SyncWithPets() { ++sync_count; }
