#include "windows/trade/MenuPawn.h"

MenuPawn::MenuPawn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuPawn::~MenuPawn() = default;

void MenuPawn::BeginPage(RecordView record) { inbox.Take("BeginPage", record); }
void MenuPawn::SetSlot(RecordView record) { inbox.Take("SetSlot", record); }
void MenuPawn::ClearSlot(RecordView record) { inbox.Take("ClearSlot", record); }
