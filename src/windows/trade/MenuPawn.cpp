#include "windows/trade/MenuPawn.h"

#include "scene/WindowStack.h"

MenuPawn::MenuPawn(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuPawn::~MenuPawn() = default;

bool MenuPawn::IsShown() { return shown_; }

void MenuPawn::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuPawn::Open(int) {
    shown_ = false;
    return 0;
}

void MenuPawn::BeginPage(RecordView record) { inbox.Take("BeginPage", record); }
void MenuPawn::SetSlot(RecordView record) { inbox.Take("SetSlot", record); }
void MenuPawn::ClearSlot(RecordView record) { inbox.Take("ClearSlot", record); }
