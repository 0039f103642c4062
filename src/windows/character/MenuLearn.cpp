#include "windows/character/MenuLearn.h"

MenuLearn::MenuLearn(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuLearn::~MenuLearn() = default;

void MenuLearn::OnSkillMessage(RecordView record) { inbox.Take("OnSkillMessage", record); }

void MenuLearn::OpenForTeacher(RecordView record) { inbox.Take("OpenForTeacher", record); }

void MenuLearn::SetOffer(RecordView record) { inbox.Take("SetOffer", record); }

void MenuLearn::SetOfferLevel(int group_id, int level) {
    for (int i = 0; i < kOffers && offer_ids[i] != 0; ++i)
        if (offer_ids[i] == group_id) offer_levels[i] = level;
}
