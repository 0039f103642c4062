#include "frontend/MenuAgreement.h"

MenuAgreement* g_menuAgreement = nullptr;

MenuAgreement::MenuAgreement(HINSTANCE, int x, int y, int w, int h) : HideableWindow(x, y, w, h) {}

MenuAgreement::~MenuAgreement() = default;
