#include "frontend/MenuStaff.h"

MenuStaff* g_menuStaff = nullptr;

MenuStaff::MenuStaff(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuStaff::~MenuStaff() = default;
