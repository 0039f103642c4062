// MenuGroupMenu: the team menu window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuGroupMenu : public MenuWindow {
public:
    MenuGroupMenu(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGroupMenu() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetGroupMember(uint8_t* record);
    void RequestInfo();

private:
    bool shown_ = false;
};
