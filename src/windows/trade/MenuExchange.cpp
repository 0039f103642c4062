#include "windows/trade/MenuExchange.h"

#include "scene/WindowStack.h"

MenuExchange::MenuExchange(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuExchange::~MenuExchange() = default;

bool MenuExchange::IsShown() { return shown_; }

void MenuExchange::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuExchange::Open(int) {
    shown_ = false;
    return 0;
}

void MenuExchange::ResetOffers() {}
void MenuExchange::SetPartnerPets(const char* text) { partner_pets = text ? text : ""; }
