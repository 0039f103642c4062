#include "windows/trade/MenuGive.h"

MenuGive::MenuGive(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuGive::~MenuGive() = default;

void MenuGive::OpenFor(Person*) {}
