#include "windows/info/MenuToffHall.h"

#include "scene/WindowStack.h"

MenuToffHall::MenuToffHall(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuToffHall::~MenuToffHall() = default;

bool MenuToffHall::IsShown() { return shown_; }

void MenuToffHall::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuToffHall::Open(int) {
    shown_ = false;
    return 0;
}

void MenuToffHall::SetTables(RecordView record) { inbox.Take("SetTables", record); }
