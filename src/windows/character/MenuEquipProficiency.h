// MenuEquipProficiency: the equipment-proficiency window.
// TODO(#17): its controls and drawing come with the window; the records fill
// the fields below.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuEquipProficiency : public MenuWindow {
public:
    MenuEquipProficiency(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuEquipProficiency() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    int32_t rate_percent = 0;  // the percentage it shows

private:
    bool shown_ = false;
};
