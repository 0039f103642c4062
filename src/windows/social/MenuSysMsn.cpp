#include "windows/social/MenuSysMsn.h"

MenuSysMsn::MenuSysMsn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSysMsn::~MenuSysMsn() = default;

void MenuSysMsn::AddSystemLine(const char* text) {
    if (!text) return;
    system_lines.emplace_back(text);
    if (system_lines.size() > kMaxLines) system_lines.pop_front();
}

void MenuSysMsn::AddChannelLine(int channel, const char* text) {
    if (!text) return;
    channel_lines.emplace_back(channel, text);
    if (channel_lines.size() > kMaxLines) channel_lines.pop_front();
}
