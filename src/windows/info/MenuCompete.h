// MenuCompete: the competition window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuCompete : public MenuWindow {
public:
    MenuCompete(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuCompete() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void UpdateEntry(uint8_t* record);

private:
    bool shown_ = false;
};
