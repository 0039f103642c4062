#include "windows/social/MenuGourdChannel.h"

#include "scene/WindowStack.h"

MenuGourdChannel::MenuGourdChannel(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuGourdChannel::~MenuGourdChannel() = default;

bool MenuGourdChannel::IsShown() { return shown_; }

void MenuGourdChannel::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuGourdChannel::Open(int) {
    shown_ = false;
    return 0;
}

void MenuGourdChannel::UpdateEntry(RecordView record) { inbox.Take("UpdateEntry", record); }
