// MenuStaff: the staff screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuStaff : public MenuWindow {
public:
    MenuStaff(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuStaff() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};

extern MenuStaff* g_menuStaff;
