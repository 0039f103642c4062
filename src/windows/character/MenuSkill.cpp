#include "windows/character/MenuSkill.h"

#include "scene/WindowStack.h"

MenuSkill::MenuSkill(HINSTANCE, int x, int y, int w, int h) : MenuWindow(x, y, w, h) {}

MenuSkill::~MenuSkill() = default;

bool MenuSkill::IsShown() { return shown_; }

void MenuSkill::Show(bool flag) {
    shown_ = flag;
    UpdateWindowStack(this);
    redraw = 1;
}

int MenuSkill::Open(int) {
    shown_ = false;
    return 0;
}

void MenuSkill::OnSkillMessage(RecordView record) { inbox.Take("OnSkillMessage", record); }

void MenuSkill::ClearSkillGroups() { ++clear_count; }

void MenuSkill::UpdateSkillGroup(RecordView record) { inbox.Take("UpdateSkillGroup", record); }

void MenuSkill::AddSkillGroup(RecordView record) { inbox.Take("AddSkillGroup", record); }

void MenuSkill::AddSkillSet(RecordView record) { inbox.Take("AddSkillSet", record); }
