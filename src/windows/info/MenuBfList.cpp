#include "windows/info/MenuBfList.h"

#include "scene/WindowStack.h"

MenuBfList::MenuBfList(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuBfList::~MenuBfList() = default;

bool MenuBfList::IsShown() { return shown_; }

void MenuBfList::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuBfList::Open(int) {
    shown_ = false;
    return 0;
}

void MenuBfList::SetResult(RecordView record) { inbox.Take("SetResult", record); }
void MenuBfList::AddRankRow(RecordView record) { inbox.Take("AddRankRow", record); }
