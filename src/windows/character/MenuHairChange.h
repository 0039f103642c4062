// MenuHairChange: the hair-change window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuHairChange : public MenuWindow {
public:
    MenuHairChange(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuHairChange() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

private:
    bool shown_ = false;
};
