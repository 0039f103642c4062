#include "windows/trade/MenuDistribute.h"

#include <algorithm>
#include <cstring>

#include "core/Charset.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/TeamModel.h"
#include "scene/WinGame.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuArkRing.h"
#include "windows/trade/MenuThrowSice.h"

using namespace winparts;

namespace {

const TeamModel* Team() { return g_game && g_game->windows ? g_game->windows->team.get() : nullptr; }

}  // namespace

MenuDistribute::MenuDistribute(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope own("menu/distribute.dat");
        PackScope share("menu/share.dat");
        back.Load("menu/distribute/back.tcb");
        SizeAndCentre(*this, back);
        give_button = MakeButton(this, 30, 168, "menu/share/share_button.tca", 0, 0, [this] { Give(); });
        bar = std::make_unique<ScrollBar>(this, 114, 48, 10, 108, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    }
    list = std::make_unique<ListCtrl>(this, 7, 48, 103, 108);
    list->SetShown(true);
    list->SetColumnAlign(ListCtrl::kAlignCentre, 0);
    bar->SetChangeCallback([this](int line, int) { list->ScrollTo(std::max(line, 0)); });
    bar->page = std::max(list->visible_rows, 1);
    list->on_event.Set([this](int event, int row) {
        if (event == ListCtrl::kEventClick) selected_row = row;
    });
    Open(0);
}

MenuDistribute::~MenuDistribute() {
    MenuButton* b[1] = {give_button.get()};
    ForgetWindow(this, b, 1);
}

int MenuDistribute::Open(int arg) {
    GameWindow::Open(arg);
    for (Member& m : members) m = Member{};
    row_count = 0;
    if (list) list->Clear();
    if (bar) bar->SetLineCount(0);
    subject_id = 0;
    icon_number = 0;
    item_name[0] = 0;
    desc[0] = 0;
    selected_row = -1;
    return 1;
}

void MenuDistribute::Show(bool flag) { GameWindow::Show(flag); }

void MenuDistribute::ShowItem(RecordView p) {
    const int32_t n = std::max<int32_t>(0, p.I32(0));
    const int used = std::min<int32_t>(n, kMembers);
    for (Member& m : members) m = Member{};
    for (int i = 0; i < used; ++i) members[i].id = p.I32(4 + 4 * size_t(i));
    const size_t after = 4 + 4 * size_t(n);
    subject_id = p.I32(after);
    icon_number = p.I32(after + 4);
    CopyText(p.Text(after + 8, kNameSize - 1), item_name);
    GbkToDisplayInPlace(item_name);
    desc[0] = 0;
    // A choice made for the last item is no choice for this one: rows may name
    // other members now, and the item is another.
    selected_row = -1;
    LoadOwnItemIcon(icon, icon_number);
    redraw = 1;
    const TeamModel* team = Team();
    if (!team) return;
    list->Clear();
    row_count = 0;
    for (int i = 0; i < used; ++i) {
        if (members[i].id == 0) continue;
        for (int k = 0; k < TeamModel::kMembers; ++k) {
            if (team->member_ids[k] != members[i].id) continue;
            CopyText(team->members[k].name, members[i].name);
            list->AddRow(members[i].name);
            row_entry[row_count++] = i;
            break;
        }
    }
    list->SetColumnAlign(ListCtrl::kAlignCentre, 0);
    // One bar line per row a page can start at: the end shows a full page.
    bar->SetLineCount(row_count - list->visible_rows + 1);
    bar->SetLine(0);
}

void MenuDistribute::Give() {
    if (selected_row < 0 || selected_row >= row_count) return;
    SendFormatted("team give %d %x#\r\n", members[row_entry[selected_row]].id, unsigned(subject_id));
    Show(false);
}

// ---- input ----

int MenuDistribute::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (bar->OnLButtonDown(wParam, lParam)) return 1;
    if (list->ClickAt(wParam, lParam)) return 1;
    MenuButton* b[1] = {give_button.get()};
    if (MenuButton* hit = ButtonAt(b, 1, PointX(lParam) - x, PointY(lParam) - y)) {
        hit->Press(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuDistribute::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    bar->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuDistribute::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (bar->OnMouseMove(wParam, lParam)) return 1;
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    MenuButton* b[1] = {give_button.get()};
    if (HoverButtons(b, 1, rx, ry, wParam, lParam)) return 1;
    LeaveCursorUnlessBusy();
    HoverOfferedItem(this, rx, ry, subject_id, desc, sizeof desc);
    return 1;
}

int MenuDistribute::OnRButtonDown(WPARAM, LPARAM lParam) {
    MenuButton* b[1] = {give_button.get()};
    if (!ButtonAt(b, 1, PointX(lParam) - x, PointY(lParam) - y)) Show(false);
    return 1;
}

int MenuDistribute::OnKeyDown(int, LPARAM) { return 1; }

bool MenuDistribute::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot != 1) return false;
    out.text = desc;
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuDistribute::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    bar->Draw(canvas);
    list->Render(canvas, 0, 255);
    if (item_name[0]) DrawText(canvas, g_hudText.label, ox + 45, oy + 10, item_name, 0x000000, 0);
    if (icon.HasPicture()) DrawPicture(canvas, icon, ox + 26, oy + 26);
    MenuButton* b[1] = {give_button.get()};
    DrawButtons(canvas, b, 1, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
