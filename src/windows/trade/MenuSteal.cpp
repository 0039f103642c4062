#include "windows/trade/MenuSteal.h"

MenuSteal::MenuSteal(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSteal::~MenuSteal() = default;

void MenuSteal::OnStealMessage(RecordView record) { inbox.Take("OnStealMessage", record); }
