// MenuSysMsn: the system message log window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuSysMsn : public MenuWindow {
public:
    MenuSysMsn(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuSysMsn() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void AddSystemLine(const char* text);
    void AddChannelLine(int channel, const char* text);

private:
    bool shown_ = false;
};
