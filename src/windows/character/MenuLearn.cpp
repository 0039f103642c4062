#include "windows/character/MenuLearn.h"

#include "scene/WindowStack.h"

MenuLearn::MenuLearn(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuLearn::~MenuLearn() = default;

bool MenuLearn::IsShown() { return shown_; }

void MenuLearn::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuLearn::Open(int) {
    shown_ = false;
    return 0;
}

void MenuLearn::OnSkillMessage(RecordView record) { inbox.Take("OnSkillMessage", record); }

void MenuLearn::OpenForTeacher(RecordView record) { inbox.Take("OpenForTeacher", record); }

void MenuLearn::SetOffer(RecordView record) { inbox.Take("SetOffer", record); }
