// MenuTips: the tips window.
#pragma once
#include <cstdint>
#include <string>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuTips : public GameWindow {
public:
    MenuTips(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuTips() override;

    void SetText(const char* text);

    std::string text;  // TODO(#17): drawn by the window
};
