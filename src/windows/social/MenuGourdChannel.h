// MenuGourdChannel: the gourd channel window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuGourdChannel : public MenuWindow {
public:
    MenuGourdChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourdChannel() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void UpdateEntry(uint8_t* record);

private:
    bool shown_ = false;
};
