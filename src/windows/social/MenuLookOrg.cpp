#include "windows/social/MenuLookOrg.h"

MenuLookOrg::MenuLookOrg(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuLookOrg::~MenuLookOrg() = default;
