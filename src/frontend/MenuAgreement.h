// MenuAgreement: the user-agreement screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"

class MenuAgreement : public HideableWindow {
public:
    MenuAgreement(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAgreement() override;
};

extern MenuAgreement* g_menuAgreement;
