#include "windows/trade/MenuDianCard.h"

MenuDianCard::MenuDianCard(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuDianCard::~MenuDianCard() = default;

void MenuDianCard::OnConsignMessage(RecordView record) { inbox.Take("OnConsignMessage", record); }
