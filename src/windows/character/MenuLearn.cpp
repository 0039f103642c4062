#include "windows/character/MenuLearn.h"

MenuLearn::MenuLearn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuLearn::~MenuLearn() = default;

void MenuLearn::OnSkillMessage(RecordView record) { inbox.Take("OnSkillMessage", record); }

void MenuLearn::OpenForTeacher(RecordView record) { inbox.Take("OpenForTeacher", record); }

void MenuLearn::SetOffer(RecordView record) { inbox.Take("SetOffer", record); }
