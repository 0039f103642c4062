#include "windows/character/MenuSkill.h"

MenuSkill::MenuSkill(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuSkill::~MenuSkill() = default;

void MenuSkill::OnSkillMessage(RecordView record) { inbox.Take("OnSkillMessage", record); }

void MenuSkill::ClearSkillGroups() { ++clear_count; }

void MenuSkill::UpdateSkillGroup(RecordView record) { inbox.Take("UpdateSkillGroup", record); }

void MenuSkill::AddSkillGroup(RecordView record) { inbox.Take("AddSkillGroup", record); }

void MenuSkill::AddSkillSet(RecordView record) { inbox.Take("AddSkillSet", record); }
