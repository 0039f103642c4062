// MenuNotice: the notice window.
#pragma once
#include <cstdint>
#include <string>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuNotice : public GameWindow {
public:
    MenuNotice(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuNotice() override;

    void SetNotice(const char* header, int number, const char* text);

    // TODO(#17): drawn by the window
    std::string header;
    int number = 0;
    std::string text;
};
