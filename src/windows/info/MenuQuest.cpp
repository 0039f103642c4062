#include "windows/info/MenuQuest.h"

#include "scene/WindowStack.h"

MenuQuest::MenuQuest(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuQuest::~MenuQuest() = default;

bool MenuQuest::IsShown() { return shown_; }

void MenuQuest::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuQuest::Open(int) {
    shown_ = false;
    return 0;
}

void MenuQuest::UpdateQuest(RecordView record) { inbox.Take("UpdateQuest", record); }
