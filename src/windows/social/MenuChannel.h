// MenuChannel: the chat channel window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuChannel : public GameWindow {
public:
    MenuChannel(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuChannel() override;

    void SetChannelState(int index, int state);
    bool AllChannelsOff();

    int channel_states[8] = {};
};
