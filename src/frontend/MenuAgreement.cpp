#include "frontend/MenuAgreement.h"

MenuAgreement* g_menuAgreement = nullptr;

MenuAgreement::MenuAgreement(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuAgreement::~MenuAgreement() = default;

bool MenuAgreement::IsShown() { return shown_; }

void MenuAgreement::Show(bool flag) {
    shown_ = flag;
    redraw = 1;
}

int MenuAgreement::Open(int) {
    shown_ = false;
    return 0;
}
