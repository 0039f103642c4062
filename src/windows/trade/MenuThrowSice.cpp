#include "windows/trade/MenuThrowSice.h"

MenuThrowSice::MenuThrowSice(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuThrowSice::~MenuThrowSice() = default;
