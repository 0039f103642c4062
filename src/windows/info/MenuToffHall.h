// MenuToffHall: the ranking hall window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuToffHall : public MenuWindow {
public:
    MenuToffHall(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuToffHall() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetTables(uint8_t* record);

private:
    bool shown_ = false;
};
