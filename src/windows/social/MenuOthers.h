// MenuOthers: the chat tool bar window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuOthers : public MenuWindow {
public:
    MenuOthers(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOthers() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};
