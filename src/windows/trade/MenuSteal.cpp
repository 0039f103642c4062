#include "windows/trade/MenuSteal.h"

#include "scene/WindowStack.h"

MenuSteal::MenuSteal(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSteal::~MenuSteal() = default;

bool MenuSteal::IsShown() { return shown_; }

void MenuSteal::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuSteal::Open(int) {
    shown_ = false;
    return 0;
}

void MenuSteal::OnStealMessage(RecordView record) { inbox.Take("OnStealMessage", record); }
