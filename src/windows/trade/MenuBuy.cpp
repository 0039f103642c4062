#include "windows/trade/MenuBuy.h"

MenuBuy::MenuBuy(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuBuy::~MenuBuy() = default;

void MenuBuy::OpenShop(uint8_t*, int) {}
void MenuBuy::AddGoods(uint8_t*) {}
void MenuBuy::SyncMoney(int) {}
