// MenuNotice: the notice window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuNotice : public MenuWindow {
public:
    MenuNotice(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuNotice() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetNotice(const char* header, int number, const char* text);

private:
    bool shown_ = false;
};
