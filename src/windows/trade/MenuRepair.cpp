#include "windows/trade/MenuRepair.h"

MenuRepair::MenuRepair(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuRepair::~MenuRepair() = default;

void MenuRepair::Setup(uint8_t*) {}
void MenuRepair::SendRepair() {}
void MenuRepair::SetMoney(int) {}
