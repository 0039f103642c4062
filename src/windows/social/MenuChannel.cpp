#include "windows/social/MenuChannel.h"

MenuChannel::MenuChannel(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuChannel::~MenuChannel() = default;

void MenuChannel::SetChannelState(int, int) {}
bool MenuChannel::AllChannelsOff() { return false; }
