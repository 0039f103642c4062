#include "windows/trade/MenuRepair.h"

MenuRepair::MenuRepair(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuRepair::~MenuRepair() = default;

void MenuRepair::Setup(RecordView record) { inbox.Take("Setup", record); }
void MenuRepair::SendRepair() { ++repair_sent; }
void MenuRepair::SetMoney(int) {}
