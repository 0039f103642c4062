// MenuGourd: the gourd window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuGourd : public MenuWindow {
public:
    MenuGourd(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGourd() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetInfo(uint8_t* record);

private:
    bool shown_ = false;
};
