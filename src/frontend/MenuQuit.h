// MenuQuit: the quit dialog: quit the program or return to the server list.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/HideableWindow.h"

class MenuQuit : public HideableWindow {
public:
    MenuQuit(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuQuit() override;
};
