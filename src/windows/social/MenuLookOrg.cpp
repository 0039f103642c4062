#include "windows/social/MenuLookOrg.h"

#include <cstdio>
#include <cstring>

#include "core/TextTable.h"
#include "ui/DescPopup.h"
#include "ui/ListCtrl.h"
#include "windows/character/WindowParts.h"

namespace {

constexpr MenuOrgChoice::Layout kLayout{"menu/lookorg.dat",
                                        "menu/lookorg/back.tcb",
                                        "menu/share/share_button2.tca",
                                        129,
                                        308,
                                        226,
                                        16,
                                        190,
                                        19,
                                        63,
                                        197,
                                        62,
                                        10,
                                        227,
                                        500,
                                        200,
                                        {18, 99, 160},
                                        71,
                                        0,
                                        "travel",
                                        true};

}  // namespace

MenuLookOrg::MenuLookOrg(HINSTANCE, int x, int y, int w, int h) : MenuOrgChoice(x, y, w, h, kLayout) {}

MenuLookOrg::~MenuLookOrg() = default;

std::string MenuLookOrg::Describe(int r) const {
    if (r < 0 || r >= kMaxRows || rows[size_t(r)].name[0] == 0) return {};
    const OrgChoiceRow& row = rows[size_t(r)];
    char text[DescPopup::kTextSize];
    const int n =
        std::snprintf(text, sizeof text, "%s%s\n%s%s\n%s%d\n%s Cap %3d \n%s%s\n%s%2d / %2d", GetTextLine(1366),
                      row.name, GetTextLine(1367), row.second, GetTextLine(1368), int(row.id), GetTextLine(1369),
                      row.cap, GetTextLine(1371), row.first, GetTextLine(1372), row.count, row.limit);
    return n > 0 ? std::string(text) : std::string();
}

int MenuLookOrg::OnHover(int px, int py) {
    // The row under the pointer among the rows shown (the list may be
    // scrolled), by the list's own rows: the one the player points at.
    const int row = list->RowAtScreenY(py);
    if (row < 0) return 1;
    const std::string text = Describe(row);
    DescPopup* popup = winparts::Popup();
    if (text.empty() || !popup) return 1;
    popup->SetAnchor(py, py, px + 90, 1);
    winparts::CopyText(text, popup->text);
    return 1;
}
