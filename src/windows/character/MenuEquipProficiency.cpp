#include "windows/character/MenuEquipProficiency.h"

MenuEquipProficiency::MenuEquipProficiency(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuEquipProficiency::~MenuEquipProficiency() = default;
