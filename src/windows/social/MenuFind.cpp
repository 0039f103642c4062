#include "windows/social/MenuFind.h"

#include "scene/WindowStack.h"

MenuFind::MenuFind(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuFind::~MenuFind() = default;

bool MenuFind::IsShown() { return shown_; }

void MenuFind::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuFind::Open(int) {
    shown_ = false;
    return 0;
}

void MenuFind::ShowResult(int id, RecordView record) { inbox.Take("ShowResult", record, id); }
