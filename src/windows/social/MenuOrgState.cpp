#include "windows/social/MenuOrgState.h"

#include <algorithm>
#include <cstdio>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "ui/MenuButton.h"
#include "windows/character/WindowParts.h"

using namespace winparts;
using namespace orgwin;

namespace {

constexpr int kHomeX = 500;
// The height of the game area above the shortcut and main bars: the window
// stands whole inside it, clear of the bars.
constexpr int kAreaH = 550;
// Where the name and the second text start, and the room kept at the right
// edge (the frame of their field).
constexpr int kValueX = 90, kValueMargin = 10;

}  // namespace

MenuOrgState::MenuOrgState(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    PackScope pack("menu/orgstate.dat");
    PackScope share("menu/share.dat");
    LoadBackground(*this, back, "menu/orgstate/back.tcb");
    help = MakeButton(this, 17, 7, "menu/share/help.tca", 0, 0, nullptr);
    close = MakeButton(this, 218, 7, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    button1 = MakeButton(this, 17, 218, "menu/share/share_button2.tca", 3, 0, nullptr);
    button2 = MakeButton(this, 105, 218, "menu/share/share_button.tca", 5, 0, nullptr);
    button3 = MakeButton(this, 172, 218, "menu/share/share_button.tca", 305, 0, nullptr);
    upgrade = MakeButton(this, 126, 398, "menu/share/share_button3.tca", 306, 0, [this] { OnUpgrade(); });
    buttons_.list = {help.get(), close.get(), button1.get(), button2.get(), button3.get(), upgrade.get()};
    Open(0);
}

MenuOrgState::~MenuOrgState() { buttons_.Forget(this); }

int MenuOrgState::Open(int) {
    SetShownFlag(false);
    SetPos(kHomeX, std::max(0, (kAreaH - h) / 2));
    manager_id = 0;
    count = limit = 0;
    name[0] = second[0] = 0;
    figures.fill(0);
    people = people_b = 0;
    return 1;
}

void MenuOrgState::ApplyRecord(RecordView r) {
    switch (r.U8(0)) {
        case 14:
            people = r.I16(1);
            people_b = r.I16(3);
            break;
        case 70:
            Show(true);
            manager_id = r.U32(1);
            count = r.I32(5);
            limit = r.I32(9);
            ReadText(r, 13, 12, name);
            ReadText(r, 25, 39, second);
            break;
        case 71:
            for (size_t k = 0; k < 3; ++k) figures[k] = r.U8(1 + k);
            for (size_t k = 0; k < 5; ++k) figures[3 + k] = r.I32(4 + 4 * k);
            break;
        default: return;
    }
    redraw = 1;
}

void MenuOrgState::OnUpgrade() {
    SendFormatted("talk %x# upgrade%c%c", manager_id, 13, 10);
    Show(false);
}

void MenuOrgState::Draw(WCanvas* canvas) {
    if (!canvas) return;
    buttons_.Draw(canvas, x, y);
    auto label = [&](int tx, int ty, int line, bool colon) {
        char buf[128];
        std::snprintf(buf, sizeof buf, colon ? "%s:" : "%s", GetTextLine(line));
        Text(canvas, x + tx, y + ty, buf, 0x000000);
    };
    label(45, 7, 292, false);
    label(16, 40, 293, true);
    DrawLabelFitted(canvas, x + kValueX, y + 40, w - kValueX - kValueMargin, name, 0x000000);
    label(16, 60, 294, true);
    // The second text may take 39 letters: more than the window is wide.
    DrawLabelFitted(canvas, x + kValueX, y + 60, w - kValueX - kValueMargin, second, 0x000000);
    label(16, 80, 2157, true);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%d / %d", count, limit);
    Text(canvas, x + kValueX, y + 80, buf, 0x000000);
    static constexpr int kLeftLines[] = {296, 297, 298, 299}, kRightLines[] = {300, 301, 302, 303};
    static constexpr int kLeftFigure[] = {4, 5, 2, 7}, kRightFigure[] = {1, 6, 3, 8};
    for (int k = 0; k < 4; ++k) {
        const int ty = 117 + 17 * k;
        label(16, ty, kLeftLines[k], false);
        Number(canvas, x + 88, y + ty, figures[size_t(kLeftFigure[k] - 1)], 0x000000);
        label(130, ty, kRightLines[k], false);
        Number(canvas, x + 198, y + ty, figures[size_t(kRightFigure[k] - 1)], 0x000000);
    }
    std::snprintf(buf, sizeof buf, "%s%d", DisplayText("People："), people);
    Text(canvas, x + 14, y + 398, buf, 0x000000);
    DrawPicture(canvas, back, x, y);
    redraw = 0;
}

int MenuOrgState::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (!buttons_.Press(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) g_dragWindow = this;
    return 1;
}

int MenuOrgState::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    buttons_.Release(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuOrgState::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    buttons_.Hover(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuOrgState::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
