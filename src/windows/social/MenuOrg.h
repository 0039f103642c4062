// MenuOrg: the organisation window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "ui/MenuWindow.h"

class MenuOrg : public MenuWindow {
public:
    MenuOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrg() override;

    bool IsShown() override;
    void Show(bool flag) override;
    int Open(int arg) override;

    void ApplyOrgRecord(uint8_t* payload);
    void SetSkillDesc(int skillId, const char* text);

    int page = 0;  // 2 = member page

private:
    bool shown_ = false;
};
