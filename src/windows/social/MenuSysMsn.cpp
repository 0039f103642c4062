#include "windows/social/MenuSysMsn.h"

#include "scene/WindowStack.h"

MenuSysMsn::MenuSysMsn(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSysMsn::~MenuSysMsn() = default;

bool MenuSysMsn::IsShown() { return shown_; }

void MenuSysMsn::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuSysMsn::Open(int) {
    shown_ = false;
    return 0;
}

void MenuSysMsn::AddSystemLine(const char*) {}
void MenuSysMsn::AddChannelLine(int, const char*) {}
