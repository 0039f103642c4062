// MenuTips: the tips window.
#pragma once
#include <cstdint>
#include <string>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuTips : public MenuWindow {
public:
    MenuTips(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTips() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetText(const char* text);

    std::string text;  // TODO(#17): drawn by the window

private:
    bool shown_ = false;
};
