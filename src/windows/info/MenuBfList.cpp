#include "windows/info/MenuBfList.h"

MenuBfList::MenuBfList(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuBfList::~MenuBfList() = default;

void MenuBfList::SetResult(uint8_t*) {}
void MenuBfList::AddRankRow(uint8_t*) {}
