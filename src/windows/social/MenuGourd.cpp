#include "windows/social/MenuGourd.h"

#include "scene/WindowStack.h"

MenuGourd::MenuGourd(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuGourd::~MenuGourd() = default;

bool MenuGourd::IsShown() { return shown_; }

void MenuGourd::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuGourd::Open(int) {
    shown_ = false;
    return 0;
}

void MenuGourd::SetInfo(RecordView record) { inbox.Take("SetInfo", record); }
