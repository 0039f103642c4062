#include "windows/info/MenuCompete.h"

#include "scene/WindowStack.h"

MenuCompete::MenuCompete(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuCompete::~MenuCompete() = default;

bool MenuCompete::IsShown() { return shown_; }

void MenuCompete::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuCompete::Open(int) {
    shown_ = false;
    return 0;
}

void MenuCompete::UpdateEntry(RecordView record) { inbox.Take("UpdateEntry", record); }
