#include "windows/character/MenuMake.h"

#include "scene/WindowStack.h"

MenuMake::MenuMake(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuMake::~MenuMake() = default;

bool MenuMake::IsShown() { return shown_; }

void MenuMake::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuMake::Open(int) {
    shown_ = false;
    return 0;
}

void MenuMake::OnProductMessage(RecordView record) { inbox.Take("OnProductMessage", record); }
