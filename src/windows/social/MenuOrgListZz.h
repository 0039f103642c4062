// MenuOrgListZz: an organisation list window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuOrgListZz : public MenuWindow {
public:
    MenuOrgListZz(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListZz() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void AddRow(uint8_t* record);

private:
    bool shown_ = false;
};
