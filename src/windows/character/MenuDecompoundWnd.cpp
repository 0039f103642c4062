#include "windows/character/MenuDecompoundWnd.h"

#include <cstdio>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/character/CraftCommon.h"

namespace {

constexpr char kPack[] = "menu/decompoundwnd.dat";
constexpr uint32_t kTextColour = 0x000000;
constexpr int kCarryMode = 16;
constexpr int kHelpTipLine = 1484, kCloseTipLine = 42, kDecomposeLine = 1, kCancelLine = 380;
constexpr int kHintLine = 94, kTitleLine = 95;

using craft::Bag;
using craft::Line;
using craft::PointX;
using craft::PointY;

}  // namespace

MenuDecompoundWnd::MenuDecompoundWnd(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    if (back.Load("menu/decompoundwnd/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    auto button = [this](int bx, int by, const char* image, const char* caption, std::function<void()> click) {
        return craft::MakeButton(this, bx, by, image, caption, std::move(click));
    };
    help_button = button(14, 8, "menu/share/help.tca", nullptr, nullptr);
    help_button->SetTip(Line(kHelpTipLine));
    close_button = button(194, 8, "menu/share/close.tca", nullptr, [this] { Show(false); });
    close_button->SetTip(Line(kCloseTipLine));
    decompose_button = button(51, 149, "menu/share/sharebutton.tca", Line(kDecomposeLine), [this] { Decompose(); });
    cancel_button = button(133, 149, "menu/share/sharebutton.tca", Line(kCancelLine), [this] { Cancel(); });
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    buttons[2] = decompose_button.get();
    buttons[3] = cancel_button.get();
    Open(0);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuDecompoundWnd::~MenuDecompoundWnd() {
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuDecompoundWnd::Open(int) {
    SetShownFlag(false);
    SetPos(800 - w, (600 - h) / 2 - 12);
    SetActionsEnabled(false);
    return 1;
}

void MenuDecompoundWnd::SetTargetId(RecordView record) { target_id = record.I32(3); }

void MenuDecompoundWnd::SetActionsEnabled(bool on) {
    for (MenuButton* b : {decompose_button.get(), cancel_button.get()}) {
        b->state = on ? StateButton::kNormal : StateButton::kDisabled;
        b->geom.dirty = 1;
    }
    redraw = 1;
}

void MenuDecompoundWnd::Decompose() {
    char line[64];
    std::snprintf(line, sizeof line, "pf4 %x# %d %x#\r\n", uint32_t(target_id), kDecomposeCode, uint32_t(item_id));
    craft::Send(send_line, line);
    bag_slot = -1;
    item_placed = 0;
    SetActionsEnabled(false);
}

void MenuDecompoundWnd::Cancel() {
    bag_slot = -1;
    item_placed = 0;
    SetActionsEnabled(false);
}

void MenuDecompoundWnd::Draw(WCanvas* canvas) {
    if (!canvas) return;
    if (WFont* f = g_hudText.wrapped) {
        DrawWrappedText(canvas, f, f, x + 41, y + 110, Line(kHintLine), kTextColour, w - 41 - 10, 0);
        DrawWrappedText(canvas, f, f, x + 86, y + 8, Line(kTitleLine), kTextColour, w - 86 - 30, 0);
    }
    if (item_placed) craft::DrawIcon(canvas, craft::PlacedIcon(Bag(), item_id), x + kIconX, y + kIconY);
    for (MenuButton* b : buttons) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (back.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

MenuButton* MenuDecompoundWnd::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (MenuButton* b : buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuDecompoundWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam)) return b->Press(wParam, lParam);
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    ItemBag* bag = Bag();
    if (cursor && cursor->CursorMode() == kCarryMode) {
        bag_slot = bag ? bag->picked_slot : -1;
        // Only an item of the bag itself (not a worn one) can be broken down;
        // without one the buttons stay off so no stale item is sent.
        const bool taken = bag && bag_slot >= 0 && bag_slot < ItemBag::kBagSlots && bag->HasItem(bag_slot);
        if (taken) {
            item_id = bag->GetId(bag_slot);
            item_placed = 1;
        } else {
            bag_slot = -1;
        }
        cursor->SetMode(0);
        SetActionsEnabled(taken);
    }
    g_dragWindow = this;
    return 1;
}

int MenuDecompoundWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuDecompoundWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(lParam)) {
        b->Hover(wParam, lParam);
        return 1;
    }
    if (g_game && g_game->cursor && !IsBusyCursorMode(g_game->cursor->CursorMode())) g_game->cursor->LeaveMode();
    return 0;
}

int MenuDecompoundWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(lParam)) return 1;
    Show(false);
    item_placed = 0;
    return 1;
}

int MenuDecompoundWnd::OnKeyDown(int, LPARAM) { return 1; }
