// MenuChannel: the chat channel window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuChannel : public MenuWindow {
public:
    MenuChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChannel() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void SetChannelState(int index, int state);
    bool AllChannelsOff();

    int channel_states[8] = {};

private:
    bool shown_ = false;
};
