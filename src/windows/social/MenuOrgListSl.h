// MenuOrgListSl: an organisation list window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuOrgListSl : public MenuWindow {
public:
    MenuOrgListSl(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrgListSl() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void AddRow(uint8_t* record);

private:
    bool shown_ = false;
};
