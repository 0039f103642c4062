#include "windows/social/MenuDak.h"

#include "scene/WindowStack.h"

MenuDak::MenuDak(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuDak::~MenuDak() = default;

bool MenuDak::IsShown() { return shown_; }

void MenuDak::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuDak::Open(int) {
    shown_ = false;
    return 0;
}

void MenuDak::Open(RecordView record) { inbox.Take("Open", record); }
