#include "windows/info/MenuAnswer.h"

#include "scene/WindowStack.h"

MenuAnswer::MenuAnswer(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuAnswer::~MenuAnswer() = default;

bool MenuAnswer::IsShown() { return shown_; }

void MenuAnswer::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuAnswer::Open(int) {
    shown_ = false;
    return 0;
}

void MenuAnswer::SetQuestion(RecordView record) { inbox.Take("SetQuestion", record); }
