#include "windows/trade/MenuPawn.h"

MenuPawn::MenuPawn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuPawn::~MenuPawn() = default;

void MenuPawn::BeginPage(uint8_t*) {}
void MenuPawn::SetSlot(uint8_t*) {}
void MenuPawn::ClearSlot(uint8_t*) {}
