#include "windows/trade/MenuDianCard.h"

#include "scene/WindowStack.h"

MenuDianCard::MenuDianCard(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuDianCard::~MenuDianCard() = default;

bool MenuDianCard::IsShown() { return shown_; }

void MenuDianCard::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuDianCard::Open(int) {
    shown_ = false;
    return 0;
}

void MenuDianCard::OnConsignMessage(RecordView record) { inbox.Take("OnConsignMessage", record); }
