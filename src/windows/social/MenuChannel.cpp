#include "windows/social/MenuChannel.h"

#include "scene/WindowStack.h"

MenuChannel::MenuChannel(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuChannel::~MenuChannel() = default;

bool MenuChannel::IsShown() { return shown_; }

void MenuChannel::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuChannel::Open(int) {
    shown_ = false;
    return 0;
}

void MenuChannel::SetChannelState(int, int) {}
bool MenuChannel::AllChannelsOff() { return false; }
