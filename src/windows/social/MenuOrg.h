// MenuOrg: the organisation window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOrg : public GameWindow {
public:
    MenuOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrg() override;

    void ApplyOrgRecord(RecordView record);
    void SetSkillDesc(int skillId, const char* text);

    int page = 0;  // 2 = member page

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it
};
