#include "windows/social/MenuOrgListSl.h"

MenuOrgListSl::MenuOrgListSl(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOrgListSl::~MenuOrgListSl() = default;

void MenuOrgListSl::AddRow(uint8_t*) {}
