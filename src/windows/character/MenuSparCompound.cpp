#include "windows/character/MenuSparCompound.h"

MenuSparCompound::MenuSparCompound(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSparCompound::~MenuSparCompound() = default;
