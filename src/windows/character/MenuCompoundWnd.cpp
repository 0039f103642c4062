#include "windows/character/MenuCompoundWnd.h"

#include "scene/WindowStack.h"

MenuCompoundWnd::MenuCompoundWnd(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuCompoundWnd::~MenuCompoundWnd() = default;

bool MenuCompoundWnd::IsShown() { return shown_; }

void MenuCompoundWnd::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuCompoundWnd::Open(int) {
    shown_ = false;
    return 0;
}

void MenuCompoundWnd::OnProductMessage(RecordView record) { inbox.Take("OnProductMessage", record); }
