#include "windows/trade/MenuSell.h"

MenuSell::MenuSell(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSell::~MenuSell() = default;

void MenuSell::OnStallMessage(uint8_t*) {}
