#include "windows/social/MenuApplyJoinOrg.h"

#include "scene/WindowStack.h"

MenuApplyJoinOrg::MenuApplyJoinOrg(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuApplyJoinOrg::~MenuApplyJoinOrg() = default;

bool MenuApplyJoinOrg::IsShown() { return shown_; }

void MenuApplyJoinOrg::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuApplyJoinOrg::Open(int) {
    shown_ = false;
    return 0;
}
