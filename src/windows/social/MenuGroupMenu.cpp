#include "windows/social/MenuGroupMenu.h"

#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kTitleLine = 184, kLeaveCaption = 193, kRemoveCaption = 194;
constexpr int kCellX = 38, kCellY = 30, kCellW = 233, kCellH = 89, kRowH = 17;
constexpr int kLeftEnd = 241, kRightStart = 270, kRightEnd = 474, kAreaBottom = 380;
constexpr int kSelRepeat = 190;
constexpr int kButtonCount = 4;
// Popup items: put another member out, leave the groups.
constexpr char kRemoveText[] = "请出团队";
constexpr char kLeaveText[] = "脱离团队";

int32_t OwnId() { return g_hero ? g_hero->real_id : 0; }
bool LeadsTeam() { return g_roleAttr && g_roleAttr->team_leader; }

bool InGroupArea(int px, int py) {
    return py >= kCellY && py <= kAreaBottom &&
           ((px >= kCellX && px <= kLeftEnd) || (px >= kRightStart && px <= kRightEnd));
}

}  // namespace

MenuGroupMenu::MenuGroupMenu(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/groupmenu.dat");
    PackScope main("menu/main.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/groupmenu/back.tcb");
    sel_image.Load("menu/groupmenu/sel.tcb");
    SizeFromFrame(back, 490, 420);
    SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    close_button = MakeButton(this, 450, 10, "menu/groupmenu/close.tca", 0, 0, [this] { Show(false); });
    help_button = MakeButton(this, 21, 10, "menu/groupmenu/help.tca", 0, 0, [] {});
    leave_button =
        MakeButton(this, 42, 387, "menu/share/share_button3.tca", kLeaveCaption, 0, [this] { OnLeaveButton(); });
    remove_button =
        MakeButton(this, 273, 387, "menu/share/share_button3.tca", kRemoveCaption, 0, [this] { OnRemoveButton(); });
    buttons[0] = close_button.get();
    buttons[1] = help_button.get();
    buttons[2] = leave_button.get();
    buttons[3] = remove_button.get();
    popup = std::make_unique<PopupMenu>(this, 1);
    popup->row_height = 17;
    Open(0);
}

MenuGroupMenu::~MenuGroupMenu() { ForgetWindow(this, buttons, kButtonCount); }

void MenuGroupMenu::ClearTable() {
    for (Group& g : groups) g = Group{};
}

int MenuGroupMenu::Open(int) {
    SetShownFlag(false);
    ClearTable();
    return 1;
}

void MenuGroupMenu::Show(bool flag) {
    GameWindow::Show(flag);
    if (!flag) return;
    leave_button->state = remove_button->state = MenuButton::kDisabled;
    selected_group = selected_member = -1;
    ClearTable();
}

void MenuGroupMenu::RequestInfo() {
    // The table is filled anew, possibly in another order: the chosen place
    // may hold someone else, so the choice and its menu go.
    selected_group = selected_member = -1;
    leave_button->state = remove_button->state = MenuButton::kDisabled;
    popup->Close();
    ClearTable();
    SendFormatted("team gInfo %d%c%c", OwnId(), 13, 10);
}

void MenuGroupMenu::SetGroupMember(RecordView rec) {
    const int number = rec.U8(0);
    if (number < 1 || number > kGroups) return;
    Group& g = groups[number - 1];
    const int32_t id = rec.I32(1);
    char name[20] = {};
    rec.CopyText(9, 19, name);
    GbkToDisplayInPlace(name);
    for (int i = 0; i < kPlaces; ++i) {
        if (g.ids[i] != id && g.ids[i] != 0) continue;
        g.ids[i] = id;
        g.numbers[i] = rec.I32(5);
        CopyText(name, g.names[i]);
        break;
    }
    redraw = 1;
}

int32_t MenuGroupMenu::SelectedId() const {
    if (selected_group < 0 || selected_group >= kGroups || selected_member < 0 || selected_member >= kPlaces) return 0;
    return groups[selected_group].ids[selected_member];
}

bool MenuGroupMenu::MayRemove() const {
    const int32_t id = SelectedId();
    return LeadsTeam() && id != 0 && groups[0].ids[0] == OwnId() && id != OwnId();
}

bool MenuGroupMenu::MayLeave() const { return LeadsTeam() && SelectedId() != 0 && SelectedId() == OwnId(); }

void MenuGroupMenu::UpdateButtons() {
    if (MayRemove()) remove_button->state = MenuButton::kNormal;
    if (MayLeave()) leave_button->state = MenuButton::kNormal;
    redraw = 1;
}

void MenuGroupMenu::BuildPopup() {
    popup->Clear();
    const auto run = [this](int command) { OnPopupCommand(command); };
    if (MayRemove()) popup->AddItem(GbkToDisplay(DisplayText(kRemoveText)), kCommandRemove, run);
    if (MayLeave()) popup->AddItem(GbkToDisplay(DisplayText(kLeaveText)), kCommandLeave, run);
}

void MenuGroupMenu::SendCommand(int command) {
    const int32_t id = SelectedId();
    if (id == 0) return;
    SendFormatted(command == kCommandRemove ? "team g- %d%c%c" : "team gl %d%c%c", id, 13, 10);
}

void MenuGroupMenu::OnPopupCommand(int command) {
    if (command == kCommandRemove || command == kCommandLeave) SendCommand(command);
}

void MenuGroupMenu::OnRemoveButton() {
    popup->open = 0;
    SendCommand(kCommandRemove);
}

void MenuGroupMenu::OnLeaveButton() {
    popup->open = 0;
    SendCommand(kCommandLeave);
}

// ---- input ----

void MenuGroupMenu::Select(int px, int py, bool withPopup, LPARAM lParam) {
    selected_group = selected_member = -1;
    leave_button->state = remove_button->state = MenuButton::kDisabled;
    redraw = 1;
    // The right column begins where its area does.
    const int column = px >= kRightStart ? 1 : 0;
    const int row = (py - kCellY) / kCellH;
    const int g = row + 4 * column;
    if (groups[g].ids[0] == 0) return;
    const int place = (py - kCellY - kCellH * row) / kRowH;
    if (place >= kPlaces || groups[g].ids[place] == 0) return;
    selected_group = g;
    selected_member = place;
    if (withPopup) {
        BuildPopup();
        if (popup->GetCount() > 0) popup->ShowAt(PointX(lParam), PointY(lParam));
    }
    UpdateButtons();
}

int MenuGroupMenu::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (popup->IsOpen()) {
        if (popup->OnClick(wParam, lParam) > 0) return 1;
        popup->open = 0;
    }
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (InGroupArea(px, py)) {
        Select(px, py, false, lParam);
        return 0;
    }
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, px, py)) return b->Press(wParam, lParam);
    g_dragWindow = this;
    return 0;
}

int MenuGroupMenu::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuGroupMenu::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    if (popup->IsOpen()) popup->OnMouseMove(wParam, lParam);
    HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuGroupMenu::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (InGroupArea(px, py)) {
        Select(px, py, true, lParam);
        return 0;
    }
    if (ButtonAt(buttons, kButtonCount, px, py)) return 1;
    Show(false);
    redraw = 1;
    return 1;
}

// Keys pass to the game: Esc closes the window as the front one.
int MenuGroupMenu::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MenuGroupMenu::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawLabel(canvas, ox + 50, oy + 11, GetTextLine(kTitleLine), 0xFFFFFF);
    // The menu is drawn by the game screen, in front of every window.
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    // Each cell's number beside it: groups 1..4 down the left column, 5..8
    // down the right, as the cells hold them.
    for (int r = 0; r < 4; ++r) {
        char n[8];
        std::snprintf(n, sizeof n, "%d", r + 1);
        DrawLabel(canvas, ox + 22, oy + 63 + kCellH * r, n, 0x000000);
        std::snprintf(n, sizeof n, "%d", r + 5);
        DrawLabel(canvas, ox + 252, oy + 63 + kCellH * r, n, 0x000000);
    }
    for (int g = 0; g < kGroups; ++g) {
        const Group& group = groups[g];
        if (group.ids[0] == 0) continue;
        const int cx = ox + kCellW * (g / 4), cy = oy + kCellH * (g % 4) + kCellY;
        for (int i = 0; i < kPlaces; ++i) {
            if (group.ids[i] == 0) continue;
            const bool selected = g == selected_group && i == selected_member;
            const uint32_t colour = selected ? 0xFFFFFF : 0x000000;
            const int ty = cy + kRowH * i;
            DrawText(canvas, g_hudText.label_bold, cx + 50, ty, group.names[i], colour, 0);
            char n[16];
            std::snprintf(n, sizeof n, "%d", group.numbers[i]);
            DrawText(canvas, g_hudText.label_bold, cx + 204, ty, n, colour, 0);
            if (selected)
                for (int k = 0; k < kSelRepeat; ++k) DrawPicture(canvas, sel_image, cx + 49 + k, ty + 3);
        }
    }
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
