// MenuLookOrg: the organisation inspection window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuLookOrg : public MenuWindow {
public:
    MenuLookOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuLookOrg() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};
