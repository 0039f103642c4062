#include "windows/character/MenuPerson.h"

#include "scene/WindowStack.h"

MenuPerson::MenuPerson(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuPerson::~MenuPerson() = default;

bool MenuPerson::IsShown() { return shown_; }

void MenuPerson::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuPerson::Open(int) {
    shown_ = false;
    return 0;
}

void MenuPerson::OnPetMessage(RecordView record) { inbox.Take("OnPetMessage", record); }
