#include "windows/trade/MenuErnie.h"

MenuErnie::MenuErnie(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuErnie::~MenuErnie() = default;

bool MenuErnie::HasItemDesc(int) { return false; }
const char* MenuErnie::GetItemDesc(int) { return nullptr; }
void MenuErnie::DeferItemMessage(RecordView record) { inbox.Take("DeferItemMessage", record); }
