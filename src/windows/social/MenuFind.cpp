#include "windows/social/MenuFind.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "ui/EditBox.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kAreaH = 450;
constexpr int kFriendTitleLine = 149, kTeamTitleLine = 152, kNameLabelLine = 150, kIdLabelLine = 151;

bool Inside(const EditBox& box, int rx, int ry) {
    const ControlGeom& g = box.geometry;
    return rx > g.x && rx < g.x + g.w && ry > g.y && ry < g.y + g.h;
}

}  // namespace

MenuFind::MenuFind(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/find.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/find/back.tcb");
    SizeFromFrame(back, 260, 200);
    search_button = MakeButton(this, 20, 96, "menu/share/share_button.tca", 27, 0, [this] { OnSearch(); });
    action_button = MakeButton(this, 80, 96, "menu/share/share_button.tca", 153, 0, [this] { OnAction(); });
    help_button = MakeButton(this, 15, 7, "menu/share/help.tca", 0, 0, nullptr);
    close_button = MakeButton(this, 123, 7, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    MenuButton* list[kButtonCount] = {search_button.get(), action_button.get(), help_button.get(), close_button.get()};
    std::copy(list, list + kButtonCount, buttons);
    name_box = std::make_unique<EditBox>(this, 37, 43, 82, 18, 0);
    id_box = std::make_unique<EditBox>(this, 37, 77, 82, 18, 0);
    id_box->SetNumeric(1);
    // The fields lie on the window's light ground: dark letters.
    name_box->colour = id_box->colour = 0x000000;
    Open(0);
}

MenuFind::~MenuFind() {
    if (g_focusEdit == name_box.get() || g_focusEdit == id_box.get()) ClearEditFocus();
    ForgetWindow(this, buttons, kButtonCount);
}

int MenuFind::Open(int) {
    mode = kFriendMode;
    SetShownFlag(false);
    SetPos((kScreenW - w) / 2, (kAreaH - h) / 2);
    name_box->Clear();
    id_box->Clear();
    action_button->state = StateButton::kDisabled;
    action_button->geom.dirty = 1;
    result_id = 0;
    std::memset(result_name, 0, sizeof result_name);
    return 0;
}

void MenuFind::Show(bool flag) {
    GameWindow::Show(flag);
    if (!flag) {
        for (EditBox* b : {name_box.get(), id_box.get()}) {
            if (g_focusEdit == b) ClearEditFocus();
            b->focused = 0;
            b->Clear();
        }
        action_button->state = StateButton::kDisabled;
    }
    dirty = 1;
}

void MenuFind::Toggle(int newMode) {
    if (IsShown()) {
        Show(false);
        return;
    }
    Show(true);
    name_box->Clear();
    id_box->Clear();
    mode = newMode;
}

void MenuFind::OnSearch() {
    if (id_box->Length() > 0)
        SendFormatted("friend ? %d%c%c", id_box->Number(), 13, 10);
    else if (name_box->Length() > 0)
        SendFormatted("friend ? %s%c%c", name_box->text, 13, 10);
    ClearEditFocus();
}

void MenuFind::ShowResult(int id, RecordView payload) {
    result_id = id;
    CopyText(payload.Text(0, kResultNameBytes), result_name);
    // The name ends at the first blank (or control byte: it goes back into lines).
    for (char& c : result_name)
        if (uint8_t(c) <= ' ') {
            c = 0;
            break;
        }
    name_box->SetText(result_name);
    char number[16];
    std::snprintf(number, sizeof number, "%d", id);
    id_box->SetText(number);
    CopyText(name_box->text, result_shown_name);
    CopyText(id_box->text, result_shown_id);
    action_button->state = StateButton::kNormal;
    action_button->geom.dirty = 1;
}

bool MenuFind::ResultStillShown() const {
    return result_id != 0 && std::strcmp(name_box->text, result_shown_name) == 0 &&
           std::strcmp(id_box->text, result_shown_id) == 0;
}

void MenuFind::DropResult() {
    result_id = 0;
    std::memset(result_name, 0, sizeof result_name);
    action_button->state = StateButton::kDisabled;
    action_button->geom.dirty = 1;
}

void MenuFind::OnAction() {
    // A result the player has edited since is not acted on (it named someone else).
    if (!ResultStillShown()) {
        if (result_id != 0) DropResult();
        return;
    }
    switch (mode) {
        case kFriendMode: SendFormatted("friend + %d%c%c", int(result_id), 13, 10); break;
        case kBlacklistMode: SendFormatted("black + %d %s%c%c", int(result_id), name_box->text, 13, 10); break;
        case kTeamMode: SendFormatted("team + %d%c%c", int(result_id), 13, 10); break;
        default: return;
    }
    Show(false);
    ClearEditFocus();
}

// ---- input ----

int MenuFind::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    for (EditBox* b : {name_box.get(), id_box.get()}) {
        if (!Inside(*b, rx, ry)) continue;
        ClearEditFocus();
        SetEditFocus(b, kEditKindBox);
        b->OnLButtonDown(wParam, lParam);
        (b == name_box.get() ? id_box : name_box)->Clear();
        return 1;
    }
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        if (b->state != StateButton::kDisabled) b->Press(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuFind::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonAt(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y);
    if (!b) return 0;
    b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuFind::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    return HoverButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) ? 1 : 0;
}

int MenuFind::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (ButtonAt(buttons, kButtonCount, rx, ry) || Inside(*name_box, rx, ry) || Inside(*id_box, rx, ry)) return 1;
    Show(false);
    return 0;
}

// ---- drawing (front to back) ----

void MenuFind::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (result_id != 0 && !ResultStillShown()) DropResult();
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    name_box->Draw(*canvas, ox, oy, 1);
    id_box->Draw(*canvas, ox, oy, 1);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    if (mode == kFriendMode || mode == kTeamMode)
        DrawLabel(canvas, ox + 45, oy + 10, GetTextLine(mode == kFriendMode ? kFriendTitleLine : kTeamTitleLine),
                  0x000000);
    char label[128];
    std::snprintf(label, sizeof label, "%s:", GetTextLine(kNameLabelLine));
    DrawLabel(canvas, ox + 20, oy + 25, label, 0x000000);
    std::snprintf(label, sizeof label, "%s:", GetTextLine(kIdLabelLine));
    DrawLabel(canvas, ox + 20, oy + 58, label, 0x000000);
    DrawPicture(canvas, back, ox, oy);
    dirty = 0;
    redraw = 0;
}
