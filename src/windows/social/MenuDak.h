// MenuDak: the message board window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuDak : public MenuWindow {
public:
    MenuDak(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuDak() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void Open(uint8_t* record);

private:
    bool shown_ = false;
};
