// MenuDistribute: the loot distribution window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuDistribute : public MenuWindow {
public:
    MenuDistribute(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDistribute() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    int subject_id = 0;
    char desc[500] = {};

private:
    bool shown_ = false;
};
