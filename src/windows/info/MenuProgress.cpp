#include "windows/info/MenuProgress.h"

#include "scene/WindowStack.h"

MenuProgress::MenuProgress(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuProgress::~MenuProgress() = default;

bool MenuProgress::IsShown() { return shown_; }

void MenuProgress::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuProgress::Open(int) {
    shown_ = false;
    return 0;
}

void MenuProgress::ApplyRecord(RecordView record) { inbox.Take("ApplyRecord", record); }
