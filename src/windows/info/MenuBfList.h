// MenuBfList: the battlefield results window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuBfList : public MenuWindow {
public:
    MenuBfList(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBfList() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetResult(uint8_t* payload);
    void AddRankRow(uint8_t* payload);

private:
    bool shown_ = false;
};
