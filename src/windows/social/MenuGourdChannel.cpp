#include "windows/social/MenuGourdChannel.h"

MenuGourdChannel::MenuGourdChannel(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuGourdChannel::~MenuGourdChannel() = default;

void MenuGourdChannel::UpdateEntry(RecordView record) { inbox.Take("UpdateEntry", record); }
