// MenuApplyJoinOrg: the join-organisation window.
#pragma once
#include <cstdint>

#include "engine/WTypes.h"
#include "scene/GameWindow.h"

class MenuApplyJoinOrg : public GameWindow {
public:
    MenuApplyJoinOrg(HINSTANCE instance, int x, int y, int w, int h);
    ~MenuApplyJoinOrg() override;
};
