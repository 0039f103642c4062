// MenuApplyJoinOrg: the organisations an NPC offers to join; the join button
// applies to the selected one.
#pragma once
#include "engine/WTypes.h"
#include "windows/social/MenuOrgChoice.h"

class MenuApplyJoinOrg : public MenuOrgChoice {
public:
    MenuApplyJoinOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuApplyJoinOrg() override;
    int OnHover(int x, int y) override;
};
