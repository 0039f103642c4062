// MenuAnswer: the server question dialog.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuAnswer : public MenuWindow {
public:
    MenuAnswer(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAnswer() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetQuestion(uint8_t* record);

private:
    bool shown_ = false;
};
