// MenuStaff: the staff screen.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"

class MenuStaff : public HideableWindow {
public:
    MenuStaff(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuStaff() override;
};

extern MenuStaff* g_menuStaff;
