// MenuAgreement: the user-agreement screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuAgreement : public MenuWindow {
public:
    MenuAgreement(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAgreement() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};

extern MenuAgreement* g_menuAgreement;
