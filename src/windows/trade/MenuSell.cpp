#include "windows/trade/MenuSell.h"

MenuSell::MenuSell(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSell::~MenuSell() = default;

void MenuSell::OnStallMessage(RecordView record) { inbox.Take("OnStallMessage", record); }
