// MenuBook: the level book window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuBook : public MenuWindow {
public:
    MenuBook(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuBook() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void ApplyRecord(uint8_t* payload);

private:
    bool shown_ = false;
};
