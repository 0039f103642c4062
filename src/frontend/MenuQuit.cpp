#include "frontend/MenuQuit.h"

MenuQuit::MenuQuit(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuQuit::~MenuQuit() = default;
