// MenuOrg: the organisation window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuOrg : public GameWindow {
public:
    MenuOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuOrg() override;

    void ApplyOrgRecord(uint8_t* payload);
    void SetSkillDesc(int skillId, const char* text);

    int page = 0;  // 2 = member page
};
