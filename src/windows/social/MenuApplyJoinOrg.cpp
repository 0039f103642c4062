#include "windows/social/MenuApplyJoinOrg.h"

namespace {

constexpr MenuOrgChoice::Layout kLayout{"menu/ApplyJoinOrg.dat",
                                        "menu/ApplyJoinOrg/back.tcb",
                                        "menu/share/sharebutton.tca",
                                        159,
                                        308,
                                        2,
                                        14,
                                        192,
                                        18,
                                        60,
                                        198,
                                        55,
                                        9,
                                        234,
                                        520,
                                        200,
                                        // The last heading ends before the scroll bar (at 198).
                                        {28, 99, 162},
                                        70,
                                        33,
                                        "join",
                                        false};

}  // namespace

MenuApplyJoinOrg::MenuApplyJoinOrg(HINSTANCE, int x, int y, int w, int h) : MenuOrgChoice(x, y, w, h, kLayout) {}

MenuApplyJoinOrg::~MenuApplyJoinOrg() = default;

int MenuApplyJoinOrg::OnHover(int, int) { return 1; }
