// MenuAnswer: the server question dialog.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuAnswer : public GameWindow {
public:
    MenuAnswer(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuAnswer() override;

    void SetQuestion(uint8_t* record);
};
