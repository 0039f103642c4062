#include "windows/social/MenuOrgListZz.h"

MenuOrgListZz::MenuOrgListZz(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOrgListZz::~MenuOrgListZz() = default;

void MenuOrgListZz::AddRow(uint8_t*) {}
