#include "windows/trade/MenuShop.h"

MenuShop::MenuShop(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuShop::~MenuShop() = default;

void MenuShop::OnShopMessage(RecordView record) { inbox.Take("OnShopMessage", record); }
