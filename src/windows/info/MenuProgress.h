// MenuProgress: the progress bar window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuProgress : public MenuWindow {
public:
    MenuProgress(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuProgress() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void ApplyRecord(uint8_t* record);

private:
    bool shown_ = false;
};
