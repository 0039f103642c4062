#include "windows/trade/MenuArk.h"

MenuArk::MenuArk(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuArk::~MenuArk() = default;

bool MenuArk::HasItemDesc(int) { return false; }
const char* MenuArk::GetItemDesc(int) { return nullptr; }
void MenuArk::DeferItemMessage(RecordView record) { inbox.Take("DeferItemMessage", record); }
void MenuArk::OnArkMessage(RecordView record) { inbox.Take("OnArkMessage", record); }
