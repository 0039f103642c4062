// MenuSysMsn: the system message log window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuSysMsn : public GameWindow {
public:
    MenuSysMsn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSysMsn() override;

    void AddSystemLine(const char* text);
    void AddChannelLine(int channel, const char* text);
};
