// MenuFind: the player search window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuFind : public MenuWindow {
public:
    MenuFind(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuFind() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void ShowResult(int id, uint8_t* record);

private:
    bool shown_ = false;
};
