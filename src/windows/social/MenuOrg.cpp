#include "windows/social/MenuOrg.h"

MenuOrg::MenuOrg(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOrg::~MenuOrg() = default;

void MenuOrg::ApplyOrgRecord(uint8_t*) {}
void MenuOrg::SetSkillDesc(int, const char*) {}
