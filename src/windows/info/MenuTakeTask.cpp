#include "windows/info/MenuTakeTask.h"

#include "scene/WindowStack.h"

MenuTakeTask::MenuTakeTask(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuTakeTask::~MenuTakeTask() = default;

bool MenuTakeTask::IsShown() { return shown_; }

void MenuTakeTask::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuTakeTask::Open(int) {
    shown_ = false;
    return 0;
}

void MenuTakeTask::SetTask(RecordView record) { inbox.Take("SetTask", record); }
