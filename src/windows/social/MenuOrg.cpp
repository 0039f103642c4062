#include "windows/social/MenuOrg.h"

#include "scene/WindowStack.h"

MenuOrg::MenuOrg(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuOrg::~MenuOrg() = default;

bool MenuOrg::IsShown() { return shown_; }

void MenuOrg::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuOrg::Open(int) {
    shown_ = false;
    return 0;
}

void MenuOrg::ApplyOrgRecord(RecordView record) { inbox.Take("ApplyOrgRecord", record); }
void MenuOrg::SetSkillDesc(int, const char*) {}
