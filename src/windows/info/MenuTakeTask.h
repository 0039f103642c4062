// MenuTakeTask: the task acceptance window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuTakeTask : public MenuWindow {
public:
    MenuTakeTask(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTakeTask() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetTask(uint8_t* payload);

private:
    bool shown_ = false;
};
