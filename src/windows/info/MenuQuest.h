// MenuQuest: the quest log window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuQuest : public MenuWindow {
public:
    MenuQuest(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuQuest() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void UpdateQuest(uint8_t* payload);

private:
    bool shown_ = false;
};
