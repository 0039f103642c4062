#include "windows/social/MenuSysMsn.h"

MenuSysMsn::MenuSysMsn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSysMsn::~MenuSysMsn() = default;

void MenuSysMsn::AddSystemLine(const char*) {}
void MenuSysMsn::AddChannelLine(int, const char*) {}
