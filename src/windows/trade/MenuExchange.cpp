#include "windows/trade/MenuExchange.h"

MenuExchange::MenuExchange(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuExchange::~MenuExchange() = default;

void MenuExchange::ResetOffers() {}
void MenuExchange::SetPartnerPets(const char* text) { partner_pets = text ? text : ""; }
