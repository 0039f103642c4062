// MenuOrg: the organisation window.
#pragma once
#include <cstdint>

#include "net/RecordView.h"
#include "ui/RecordInbox.h"

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuOrg : public MenuWindow {
public:
    MenuOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrg() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void ApplyOrgRecord(RecordView record);
    void SetSkillDesc(int skillId, const char* text);

    int page = 0;  // 2 = member page

    // What the server handed over, kept until the window reads it itself.
    RecordInbox inbox;  // TODO(#17): the window reads and draws it

private:
    bool shown_ = false;
};
