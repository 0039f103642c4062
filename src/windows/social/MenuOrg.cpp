#include "windows/social/MenuOrg.h"

MenuOrg::MenuOrg(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuOrg::~MenuOrg() = default;

void MenuOrg::ApplyOrgRecord(RecordView record) { inbox.Take("ApplyOrgRecord", record); }
void MenuOrg::SetSkillDesc(int, const char*) {}
