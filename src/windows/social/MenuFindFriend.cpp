#include "windows/social/MenuFindFriend.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Charset.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TextRenderer.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuFriend.h"

using namespace winparts;

namespace {

// The items of each menu: the first item line and the count.
constexpr int kMenuFirst[MenuFindFriend::kMenuCount] = {0, 3, 11};
constexpr int kMenuItems[MenuFindFriend::kMenuCount] = {3, 8, 8};
constexpr int kChoiceY[MenuFindFriend::kMenuCount] = {32, 51, 71};
constexpr int kMenuOpenY[MenuFindFriend::kMenuCount] = {45, 64, 102};
constexpr int kChoiceTextY[MenuFindFriend::kMenuCount] = {34, 53, 72};
// The span a choice is shown in: from the end of the labels to the arrow buttons.
constexpr int kChoiceLeft = 56, kChoiceRight = 115;

}  // namespace

MenuFindFriend::MenuFindFriend(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/findfriend.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/findfriend/back.tcb");
    SizeFromFrame(back, 145, 245);
    for (int i = 0; i < kItemCount; ++i) CopyText(GetTextLine(kFirstItemLine + i), items[i]);
    search_button = MakeButton(this, 90, 212, "menu/share/sharebutton.tca", 27, 0, [this] { OnSearch(); });
    help_button = MakeButton(this, 14, 8, "menu/share/help.tca", 0, 0, nullptr);
    close_button = MakeButton(this, 123, 8, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    for (int m = 0; m < kMenuCount; ++m) {
        choice_buttons[m] = MakeButton(this, 115, kChoiceY[m], "menu/findfriend/down.tca", 0, 0, [this, m] {
            menus[m]->SetOwnerRect(this->x, this->y, this->w, this->h);
            menus[m]->ShowAt(this->x + 60, this->y + kMenuOpenY[m]);
        });
        menus[m] = std::make_unique<PopupMenu>(this, 1);
        menus[m]->row_height = 17;
        for (int i = 0; i < kMenuItems[m]; ++i)
            menus[m]->AddItem(items[kMenuFirst[m] + i], i, [this, m](int item) { choice[m] = item; });
    }
    MenuButton* list[kButtonCount] = {search_button.get(),     help_button.get(),       close_button.get(),
                                      choice_buttons[0].get(), choice_buttons[1].get(), choice_buttons[2].get()};
    std::copy(list, list + kButtonCount, buttons);
    bound_box = std::make_unique<EditBox>(this, 85, 91, 40, 10, 0);
    bound_box->SetNumeric(1);
    bound_box->SetMaxValue(kMaxBound);
    result_list = std::make_unique<ListCtrl>(this, 15, 117, 115, 87);
    result_list->text_color = 0x29AA31;
    result_list->SetHoverBarColor(0xEF8B45, 0);
    result_bar =
        std::make_unique<ScrollBar>(this, 136, 116, 10, 91, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    result_bar->SetChangeCallback([this](int line, int) { result_list->ScrollTo(line); });
    result_bar->page = std::max(result_list->visible_rows, 1);
    Open(0);
}

MenuFindFriend::~MenuFindFriend() {
    if (g_focusEdit == bound_box.get()) ClearEditFocus();
    ForgetWindow(this, buttons, kButtonCount);
}

const char* MenuFindFriend::ItemText(int menu, int item) const {
    if (menu < 0 || menu >= kMenuCount || item < 0 || item >= kMenuItems[menu]) return "";
    return items[kMenuFirst[menu] + item];
}

void MenuFindFriend::Reset() {
    for (int& c : choice) c = 0;
    bound_box->Clear();
    results.clear();
    result_list->Clear();
    result_bar->SetLineCount(0);
    result_bar->SetLine(0);
}

int MenuFindFriend::Open(int) {
    results.clear();
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    Reset();
    return 0;
}

void MenuFindFriend::Show(bool flag) {
    GameWindow::Show(flag);
    dirty = 1;
    if (flag) return;
    if (g_focusEdit == bound_box.get()) ClearEditFocus();
    bound_box->focused = 0;
    Reset();
}

void MenuFindFriend::OnSearch() {
    results.clear();
    result_list->Clear();
    result_bar->SetLineCount(0);
    result_bar->SetLine(0);
    const int bound = bound_box->Length() > 0 ? bound_box->Number() : -1;
    ClearEditFocus();
    GameWindows* w = g_game ? g_game->windows : nullptr;
    if (!w) return;
    if (!w->friends) w->friends = std::make_unique<MenuFriend>(nullptr, 0, 0, 0, 0);
    const auto& friends = w->friends->friends;
    // Every player of the list can be found; the know-it-all (id 0) is no player.
    for (const auto& entry : friends) {
        FriendEntry& f = *entry;
        if (f.id == 0) continue;
        if (choice[0] != 0 && choice[0] != f.info2) continue;
        if (choice[1] != 0 && choice[1] != f.info3) continue;
        if (choice[2] != 0 && std::strcmp(ItemText(2, choice[2]), f.text1) != 0) continue;
        if (bound != -1 && bound >= int(f.info_word)) continue;
        results.push_back(&f);
        result_list->AddRow(f.name);
    }
    result_bar->SetLineCount(result_list->GetRowCount() - result_list->visible_rows + 1);
}

// ---- input ----

int MenuFindFriend::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    for (auto& m : menus)
        if (m->IsOpen() && m->OnClick(wParam, lParam)) return 1;
    if (result_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (result_list->ClickAt(wParam, lParam)) return 1;
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    const ControlGeom& g = bound_box->geometry;
    if (rx >= g.x && rx <= g.x + g.w && ry >= g.y && ry <= g.y + g.h) {
        SetEditFocus(bound_box.get(), kEditKindBox);
        bound_box->OnLButtonDown(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuFindFriend::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    else
        result_list->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuFindFriend::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    for (auto& m : menus)
        if (m->IsOpen()) m->OnMouseMove(wParam, lParam);
    result_bar->OnMouseMove(wParam, lParam);
    result_list->HoverAt(wParam, lParam);
    HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuFindFriend::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    const ControlGeom& g = bound_box->geometry;
    if (rx >= g.x && rx <= g.x + g.w && ry >= g.y && ry <= g.y + g.h) return 1;
    if (!result_list->RightClickAt(wParam, lParam)) Show(false);
    return 1;
}

// ---- drawing (front to back) ----

void MenuFindFriend::DrawChoice(WCanvas* canvas, int menu, int labelEnd) {
    // Centred between the labels and the arrow buttons; a choice too wide
    // for that takes the room from its own label's end, then is drawn
    // smaller or cut, never under its button.
    const char* item = GbkToDisplay(ItemText(menu, choice[menu]));
    const int room = kChoiceRight - kChoiceLeft - 2 * kLabelInset;
    const int left = TextRenderer::MeasureText(g_hudText.wrapped, item) > room
                         ? std::min(kChoiceLeft, labelEnd + kLabelInset)
                         : kChoiceLeft;
    DrawLabelCentred(canvas, x + left, kChoiceRight - left, y + kChoiceTextY[menu], item, 0x000000);
}

void MenuFindFriend::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    // The menus are drawn by the game screen, in front of every window.
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    bound_box->Draw(*canvas, ox, oy, 1);
    result_list->Render(canvas, 0, 255);
    result_bar->Render(canvas, 0, 255);
    char text[128];
    std::snprintf(text, sizeof text, "%s", GetTextLine(154));
    DrawLabel(canvas, ox + 42, oy + 9, text, 0x000000);
    const int labels[4] = {155, 49, 21, 55}, labelY[4] = {33, 53, 71, 91};
    for (int k = 0; k < 4; ++k) {
        std::snprintf(text, sizeof text, "%s:", GetTextLine(labels[k]));
        DrawLabel(canvas, ox + 10, oy + labelY[k], text, 0x000000);
        if (k < kMenuCount) DrawChoice(canvas, k, 10 + TextRenderer::MeasureText(g_hudText.wrapped, text));
    }
    DrawPicture(canvas, back, ox, oy);
    dirty = 0;
    redraw = 0;
}
