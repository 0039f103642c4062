#include "windows/social/MenuOrgListBase.h"

#include "core/InputState.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowParts.h"

using namespace winparts;
using namespace orgwin;

MenuOrgListBase::MenuOrgListBase(int px, int py, int pw, int ph, const char* background) : GameWindow(px, py, pw, ph) {
    PackScope share("menu/share.dat");
    LoadBackground(*this, back, background);
    SetPos((800 - w) / 2, (600 - h) / 2);
    close = MakeButton(this, 670, 9, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    bar = std::make_unique<ScrollBar>(this, 673, 65, 10, 165, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    // Scrolling never shows a page with fewer than 8 rows.
    bar->SetChangeCallback([this](int line, int) {
        if (line >= 0 && line + kPageRows <= RowCount()) first_row = line;
    });
    bar->page = kPageRows;
    buttons_.list = {close.get()};
}

MenuOrgListBase::~MenuOrgListBase() { buttons_.Forget(this); }

int MenuOrgListBase::Open(int) {
    SetShownFlag(false);
    bar->SetLineCount(0);
    bar->SetLine(0);
    first_row = 0;
    return 1;
}

void MenuOrgListBase::StartList() {
    if (!IsShown()) Show(true);
    ClearRows();
    // A new list starts at its top: a page scrolled down in the old one would
    // show nothing of a shorter new one.
    bar->SetLineCount(0);
    bar->SetLine(0);
    first_row = 0;
    redraw = 1;
}

void MenuOrgListBase::RowAdded() {
    redraw = 1;
    const int n = RowCount();
    if (n > kPageRows) {
        bar->SetLineCount(n - kPageRows + 1);
        bar->SetLine(0);
    }
}

void MenuOrgListBase::Draw(WCanvas* canvas) {
    if (!canvas) return;
    DrawHeadings(canvas);
    bar->Draw(canvas);
    const int n = RowCount();
    for (int k = 0; k < kPageRows && first_row + k < n; ++k) DrawRow(canvas, first_row + k, y + 70 + 20 * k);
    buttons_.Draw(canvas, x, y);
    DrawPicture(canvas, back, x, y);
    redraw = 0;
}

int MenuOrgListBase::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (buttons_.Press(rx, ry, wParam, lParam)) return 1;
    if (!bar->OnLButtonDown(wParam, lParam)) g_dragWindow = this;
    return 1;
}

int MenuOrgListBase::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (!buttons_.Release(rx, ry, wParam, lParam)) bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuOrgListBase::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (!buttons_.Hover(rx, ry, wParam, lParam)) bar->OnMouseMove(wParam, lParam);
    return 1;
}

int MenuOrgListBase::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
