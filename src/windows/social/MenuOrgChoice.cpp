#include "windows/social/MenuOrgChoice.h"

#include <algorithm>
#include <cstdio>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "windows/character/WindowParts.h"

using namespace winparts;
using namespace orgwin;

namespace {

constexpr uint32_t kHoverBar = 0x2A5A8A;

}  // namespace

MenuOrgChoice::MenuOrgChoice(int px, int py, int pw, int ph, const Layout& layout)
    : GameWindow(px, py, pw, ph), layout_(layout) {
    PackScope pack(layout_.pack);
    PackScope share("menu/share.dat");
    LoadBackground(*this, back, layout_.background);
    action = MakeButton(this, layout_.action_x, layout_.action_y, layout_.action_image, layout_.action_caption, 0,
                        [this] { OnAction(); });
    help = MakeButton(this, layout_.help_x, 8, "menu/share/help.tca", 0, 0, nullptr);
    close = MakeButton(this, layout_.close_x, 8, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    buttons_.list = {action.get(), help.get(), close.get()};
    list = std::make_unique<ListCtrl>(this, layout_.list_x, layout_.list_y, 180, 236);
    list->SetShown(true);
    bar = std::make_unique<ScrollBar>(this, layout_.bar_x, layout_.bar_y, layout_.bar_w, layout_.bar_h,
                                      "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    bar->SetChangeCallback([this](int line, int) { list->ScrollTo(line); });
    bar->page = std::max(list->visible_rows, 1);
    bar->SetLineCount(0);
    bar->SetLine(0);
    Open(0);
}

MenuOrgChoice::~MenuOrgChoice() { buttons_.Forget(this); }

int MenuOrgChoice::Open(int) {
    SetShownFlag(false);
    SetPos(layout_.open_x, layout_.open_y);
    ResetList();
    if (layout_.open_last_column > 0) list->SetColumnWidth(2, layout_.open_last_column);
    return 1;
}

void MenuOrgChoice::Show(bool flag) { GameWindow::Show(flag); }

void MenuOrgChoice::ResetList() {
    manager_id = 0;
    rows.fill(OrgChoiceRow{});
    count = 0;
    list->Clear();
    list->SetColumnCount(3);
    const int width = list->geom.w;
    list->SetColumnWidth(0, layout_.first_column);
    list->SetColumnWidth(1, 72);
    list->SetColumnWidth(2, width - 142);
    list->SetColumnAlign(ListCtrl::kAlignCentre, 1);
    list->SetColumnAlign(ListCtrl::kAlignCentre, 2);
    // The list's white names stay readable on the bar under the pointer.
    list->hover_color = kHoverBar;
    list->ResizeHoverBar(67, 0);
    list->ResizeHoverBar(68, 1);
    list->ResizeHoverBar(width - 146, 2);
    bar->SetLineCount(0);
    bar->SetLine(0);
}

void MenuOrgChoice::ApplyRecord(RecordView r) {
    switch (r.U8(1)) {
        case 1:
            ResetList();
            manager_id = r.U32(2);
            Show(true);
            break;
        case 2: {
            if (count >= kMaxRows) return;
            OrgChoiceRow& row = rows[size_t(count)];
            row = OrgChoiceRow{};
            row.id = r.U32(2);
            if (layout_.keeps_cap) row.cap = r.U8(6);
            row.count = r.I16(7);
            row.limit = r.I16(9);
            ReadText(r, 11, 15, row.first);
            ReadText(r, 26, 24, row.name);
            ReadText(r, 50, 12, row.second);
            const int n = list->AddRow(row.name) - 1;
            list->SetCell(row.second, n, 1);
            char id[16];
            std::snprintf(id, sizeof id, "%d", int(row.id));
            list->SetCell(id, n, 2);
            ++count;
            bar->SetLineCount(count - list->visible_rows + 1);
            break;
        }
        default: return;
    }
    redraw = 1;
}

void MenuOrgChoice::OnAction() {
    const int row = list->selected_row;
    if (row < 0 || row >= count) return;
    char name[sizeof rows[0].name];
    CopyText(DisplayToGbk(rows[size_t(row)].name), name);
    char line[128];
    const int n = std::snprintf(line, sizeof line, "talk %x# %s.%s%c%c", manager_id, layout_.command, name, 13, 10);
    if (n > 0 && size_t(n) < sizeof line) SendFormatted("%s", line);
    Show(false);
}

void MenuOrgChoice::Draw(WCanvas* canvas) {
    if (!canvas) return;
    for (int k = 0; k < 3; ++k) Text(canvas, x + layout_.heading_x[k], y + 38, GetTextLine(3 + k), 0x000000);
    buttons_.Draw(canvas, x, y);
    list->Draw(canvas);
    bar->Draw(canvas);
    DrawPicture(canvas, back, x, y);
    redraw = 0;
}

int MenuOrgChoice::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (buttons_.Press(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) return 1;
    if (!bar->OnLButtonDown(wParam, lParam) && !list->OnLButtonDown(wParam, lParam)) g_dragWindow = this;
    return 1;
}

int MenuOrgChoice::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (buttons_.Release(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) return 1;
    if (!bar->OnLButtonUp(wParam, lParam)) list->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuOrgChoice::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (LeaveCursorFirst()) LeaveCursorUnlessBusy();
    if (!buttons_.Hover(PointX(lParam) - x, PointY(lParam) - y, wParam, lParam)) {
        bar->OnMouseMove(wParam, lParam);
        list->OnMouseMove(wParam, lParam);
    }
    if (!LeaveCursorFirst()) LeaveCursorUnlessBusy();
    return 1;
}

int MenuOrgChoice::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}
