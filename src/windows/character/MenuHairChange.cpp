#include "windows/character/MenuHairChange.h"

MenuHairChange::MenuHairChange(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuHairChange::~MenuHairChange() = default;
