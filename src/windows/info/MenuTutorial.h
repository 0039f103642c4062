// MenuTutorial: the tutorial window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuTutorial : public MenuWindow {
public:
    MenuTutorial(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTutorial() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};
