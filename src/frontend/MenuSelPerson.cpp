#include "frontend/MenuSelPerson.h"

MenuSelPerson* g_menuSelPerson = nullptr;

MenuSelPerson::MenuSelPerson(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSelPerson::~MenuSelPerson() = default;

bool MenuSelPerson::IsShown() { return shown_; }

void MenuSelPerson::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuSelPerson::Open(int) {
    shown_ = false;
    return 0;
}

int MenuSelPerson::OnChar(int, LPARAM) { return 0; }
void MenuSelPerson::SendSlotLogin() {}
void MenuSelPerson::SetSlot(RecordView) {}
void MenuSelPerson::SetSlotShort(RecordView) {}
