#include "windows/character/MenuLook.h"

#include "scene/WindowStack.h"

MenuLook::MenuLook(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuLook::~MenuLook() = default;

bool MenuLook::IsShown() { return shown_; }

void MenuLook::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuLook::Open(int) {
    shown_ = false;
    return 0;
}

void MenuLook::OnLookMessage(RecordView record) { inbox.Take("OnLookMessage", record); }
