// MenuGive: the give window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class Person;

class MenuGive : public MenuWindow {
public:
    MenuGive(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuGive() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void OpenFor(Person* receiver);

    char slot_desc[8][1100] = {};  // slots 1..7

private:
    bool shown_ = false;
};
