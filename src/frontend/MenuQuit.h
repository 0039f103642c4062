// MenuQuit: the quit dialog: quit the program or return to the server list.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuQuit : public MenuWindow {
public:
    MenuQuit(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuQuit() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};
