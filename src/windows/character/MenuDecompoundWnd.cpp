#include "windows/character/MenuDecompoundWnd.h"

#include "scene/WindowStack.h"

MenuDecompoundWnd::MenuDecompoundWnd(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuDecompoundWnd::~MenuDecompoundWnd() = default;

bool MenuDecompoundWnd::IsShown() { return shown_; }

void MenuDecompoundWnd::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuDecompoundWnd::Open(int) {
    shown_ = false;
    return 0;
}

void MenuDecompoundWnd::SetTargetId(RecordView record) { inbox.Take("SetTargetId", record); }
