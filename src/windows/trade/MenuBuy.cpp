#include "windows/trade/MenuBuy.h"

MenuBuy::MenuBuy(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuBuy::~MenuBuy() = default;

void MenuBuy::OpenShop(RecordView record, int mode) { inbox.Take("OpenShop", record, mode); }
void MenuBuy::AddGoods(RecordView record) { inbox.Take("AddGoods", record); }
void MenuBuy::SyncMoney(int) {}
