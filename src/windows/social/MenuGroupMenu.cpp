#include "windows/social/MenuGroupMenu.h"

#include "scene/WindowStack.h"

MenuGroupMenu::MenuGroupMenu(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuGroupMenu::~MenuGroupMenu() = default;

bool MenuGroupMenu::IsShown() { return shown_; }

void MenuGroupMenu::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuGroupMenu::Open(int) {
    shown_ = false;
    return 0;
}

void MenuGroupMenu::SetGroupMember(RecordView record) { inbox.Take("SetGroupMember", record); }
void MenuGroupMenu::RequestInfo() {}
