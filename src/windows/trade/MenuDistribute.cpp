#include "windows/trade/MenuDistribute.h"

MenuDistribute::MenuDistribute(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuDistribute::~MenuDistribute() = default;
