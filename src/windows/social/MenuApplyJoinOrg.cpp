#include "windows/social/MenuApplyJoinOrg.h"

MenuApplyJoinOrg::MenuApplyJoinOrg(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {}

MenuApplyJoinOrg::~MenuApplyJoinOrg() = default;
