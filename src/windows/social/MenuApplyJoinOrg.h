// MenuApplyJoinOrg: the join-organisation window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuApplyJoinOrg : public MenuWindow {
public:
    MenuApplyJoinOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuApplyJoinOrg() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;


private:
    bool shown_ = false;
};
