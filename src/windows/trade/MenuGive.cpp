#include "windows/trade/MenuGive.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Charset.h"
#include "core/EditFocus.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/CellHover.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/NoticeBanner.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/ItemCells.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/TradeParts.h"

using namespace winparts;

namespace {

constexpr int kCarryMode = 16;
constexpr int kGiveLine = 1, kOneItemLine = 1882;
// The tops of the two rows the description popup is anchored to.
constexpr int kRow0Top = 53, kRow1Top = 91;
// Right presses inside this block never close the window.
constexpr int kInnerLeft = 17, kInnerRight = 122, kInnerTop = 55, kInnerBottom = 149;

MenuItemWnd* ItemWindow() { return g_game ? g_game->windows->item_wnd.get() : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }
MenuInputCount* ExistingDialog() { return g_game ? g_game->windows->input_count.get() : nullptr; }

// A box's number; 0 when it holds none.

bool BoxHit(const EditBox& box, int rx, int ry) {
    return rx >= box.geometry.x && rx <= box.geometry.x + box.geometry.w && ry >= box.geometry.y &&
           ry <= box.geometry.y + box.geometry.h;
}

}  // namespace

MenuGive::MenuGive(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    {
        PackScope own("menu/give.dat");
        PackScope share("menu/share.dat");
        if (back.Load("menu/give/back.tcb") == 0) {
            w = back.w;
            h = back.h;
        }
        give_button = MakeButton(this, 46, 155, "menu/share/share_button2.tca", kGiveLine, 0, [this] { Send(); });
    }
    for (int c = 0; c < kCells; ++c) {
        count_boxes[c] = std::make_unique<EditBox>(this, 36 + 36 * (c % 3), 59 + 38 * (c / 3), 20, 16, 0);
        count_boxes[c]->SetNumeric(1);
        count_boxes[c]->SetMaxValue(kCountMax);
    }
    money_box = std::make_unique<EditBox>(this, 30, 138, 170, 18, 0);
    money_box->SetNumeric(1);
    money_box->colour = 0x000000;  // on the window's light ground
    Open(0);
}

MenuGive::~MenuGive() {
    MenuButton* list[] = {give_button.get()};
    ForgetWindow(this, list, 1);
    for (auto& box : count_boxes)
        if (g_focusEdit == box.get()) g_focusEdit = nullptr;
    if (g_focusEdit == money_box.get()) g_focusEdit = nullptr;
}

int MenuGive::Open(int) {
    SetShownFlag(false);
    SetPos(20, (550 - h) / 2);
    ClearCells();
    money_box->SetText("");
    receiver_name[0] = 0;
    player_mode = 1;
    receiver_id = 0;
    hovered_cell = 0;
    redraw = 1;
    return 1;
}

void MenuGive::EmptyCell(int c) {
    Cell* cell = CellFor(c);
    if (!cell) return;
    *cell = Cell{};
    count_boxes[c]->SetText("");
}

void MenuGive::ClearCells() {
    for (int c = 0; c < kCells; ++c) EmptyCell(c);
}

void MenuGive::OpenFor(const Person* receiver) {
    money_box->SetText("");
    tradeparts::LimitToMoney(*money_box);
    ClearCells();
    Show(true);
    if (!receiver) return;
    if (receiver->is_player) {
        player_mode = 1;
        receiver_id = receiver->real_id;
    } else {
        player_mode = 0;
        receiver_id = receiver->id;
    }
    CopyText(receiver->charname, receiver_name);
}

void MenuGive::Show(bool flag) {
    MenuItemWnd* items = ItemWindow();
    if (flag && !IsShown() && items && items->IsShown()) items->MoveAside();
    GameWindow::Show(flag);
    if (flag) return;
    EditControl* boxes[kCells + 1] = {};
    for (int c = 0; c < kCells; ++c) boxes[c] = count_boxes[c].get();
    boxes[kCells] = money_box.get();
    for (EditControl* box : boxes) {
        if (g_focusEdit == box) ClearEditFocus();
        box->focus = 0;
    }
    if (items) items->Show(false);
    if (MenuInputCount* dialog = ExistingDialog()) dialog->Show(false);
}

int MenuGive::CellAt(int rx, int ry) {
    // A cell takes presses where it is drawn: a narrower grid of its own left the
    // right part of the third column's icons (and a strip of the second's) to the
    // money box, and the held item stayed on the cursor.
    const int dx = rx - kCellLeft, dy = ry - kCellTop;
    if (dx < 0 || dy < 0) return -1;
    const int column = dx / kCellW, row = dy / kCellH;
    if (column > 2 || row > 1) return -1;
    return column + 3 * row;
}

MenuGive::Cell* MenuGive::CellFor(int c) { return c >= 0 && c < kCells ? &cells[c] : nullptr; }

bool MenuGive::DescribeSlot(int slot, DescPopup::Description& out) {
    const Cell* cell = CellFor(slot - 1);
    if (!cell || !cell->filled) return false;
    out.text = cell->desc;
    return true;
}

void MenuGive::OnCount(int cell, int amount) {
    const Cell* c = CellFor(cell);
    if (!c || !c->filled) return;
    char text[16];
    std::snprintf(text, sizeof text, "%d", amount);
    count_boxes[cell]->SetText(text);
    redraw = 1;
}

void MenuGive::Send() {
    int32_t ids[kCells];
    int counts[kCells];
    for (int c = 0; c < kCells; ++c) {
        ids[c] = cells[c].item_id;
        counts[c] = ids[c] ? count_boxes[c]->Number() : 0;
    }
    tradeparts::LimitToMoney(*money_box);  // the money may have gone down since the window opened
    const int money = money_box->Number();
    const char* format = player_mode ? "give %d %x#%d %x#%d %x#%d %x#%d %x#%d %x#%d $%d%c%c"
                                     : "give %x# %x#%d %x#%d %x#%d %x#%d %x#%d %x#%d $%d%c%c";
    char line[256];
    const int n = std::snprintf(line, sizeof line, format, unsigned(receiver_id), unsigned(ids[0]), counts[0],
                                unsigned(ids[1]), counts[1], unsigned(ids[2]), counts[2], unsigned(ids[3]), counts[3],
                                unsigned(ids[4]), counts[4], unsigned(ids[5]), counts[5], money, 13, 10);
    if (n > 0 && n < int(sizeof line)) SendFormatted("%s", line);
    if (!player_mode) EmptyCell(0);
    Show(false);
}

// ---- input ----

int MenuGive::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (give_button->HitTest(rx, ry)) {
        give_button->Press(wParam, lParam);
        return 1;
    }
    // A filled cell's count box takes a press as a text field does, unless
    // the press brings an item to the cell.
    const GameCursor* cursor = Cursor();
    if (!(cursor && cursor->mode == kCarryMode)) {
        bool filled[kCells];
        for (int c = 0; c < kCells; ++c) filled[c] = cells[c].filled != 0;
        if (tradeparts::PressCountBox(count_boxes, filled, kCells, rx, ry, wParam, lParam)) return 1;
    }
    const int d = CellAt(rx, ry);
    if (d < 0) {
        SetEditFocus(money_box.get(), kEditKindBox);
        money_box->focus = 1;
        // A press on the money field puts its caret where it falls.
        if (tradeparts::InsideBox(*money_box, rx, ry)) {
            money_box->OnLButtonDown(wParam, lParam);
            return 1;
        }
        g_dragWindow = this;
        return 0;
    }
    DropOnCell(d);
    return 1;
}

void MenuGive::DropOnCell(int d) {
    GameCursor* cursor = Cursor();
    ItemBag* bag = Bag();
    const Cell* target = CellFor(d);
    if (!target || target->filled || !cursor || cursor->mode != kCarryMode || !bag) return;
    const int held = bag->picked_slot;
    if (!bag->HasItem(held)) return;
    if (player_mode) {
        for (const Cell& c : cells)
            if (c.filled && c.item_id == bag->GetId(held)) return;
    } else if (d != 0) {
        if (g_game->notice_banner) g_game->notice_banner->Show(GbkToDisplay(GetTextLine(kOneItemLine)));
        d = 0;
    }
    if (bag->GetCount(held) > 1) {
        if (MenuInputCount* dialog = itemcells::QuantityDialog()) {
            dialog->SetMaxCount(bag->GetCount(held));
            dialog->SetCount(1);
            dialog->on_count = [this, d](int amount) { OnCount(d, amount); };
            dialog->Show(true);
        }
    }
    Cell& c = *CellFor(d);  // d is 0 or the checked cell
    c.item_id = bag->GetId(held);
    c.kind = bag->GetKind(held);
    c.icon = bag->GetIconId(held);
    CopyText(bag->GetDesc(held), c.desc);
    c.filled = 1;
    count_boxes[d]->SetText("1");
    ClearEditFocus();
    SetEditFocus(count_boxes[d].get(), kEditKindBox);
    cursor->SetMode(0);
    redraw = 1;
}

int MenuGive::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (!give_button->HitTest(PointX(lParam) - x, PointY(lParam) - y)) return 0;
    give_button->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuGive::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    LeaveCursorUnlessBusy();
    OnPointerLeave();  // the pointer left the cell it was on, unless it lies on a cell again below
    MenuButton* list[] = {give_button.get()};
    if (HoverButtons(list, 1, rx, ry, wParam, lParam)) return 1;
    DescPopup* popup = Popup();
    if (popup) popup->Clear(wParam, lParam);
    const int c = CellAt(rx, ry);
    if (c < 0) return 0;
    const int base = c < 3 ? kRow0Top : kRow1Top;
    hovered_cell = c + 1;
    if (popup) {
        popup->SetAnchor(y + base + 33, y + base, x + 48 + 33 * (c % 3), 1);
        popup->subject = this;
        popup->slot = c + 1;
    }
    return 1;
}

void MenuGive::OnPointerLeave() {
    if (hovered_cell == 0) return;
    hovered_cell = 0;
    redraw = 1;
}

int MenuGive::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (give_button->HitTest(rx, ry) || BoxHit(*money_box, rx, ry)) return 1;
    for (auto& box : count_boxes)
        if (BoxHit(*box, rx, ry)) return 1;
    if (const int c = CellAt(rx, ry); c >= 0) {
        if (const Cell* cell = CellFor(c); cell && cell->filled) {
            EmptyCell(c);
            if (MenuInputCount* dialog = ExistingDialog()) dialog->Show(false);
            redraw = 1;
        }
        return 1;
    }
    if (rx < kInnerLeft || rx > kInnerRight || ry < kInnerTop || ry > kInnerBottom) Show(false);
    return 1;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuGive::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    if (receiver_name[0]) {
        char title[128];
        if (player_mode)
            std::snprintf(title, sizeof title, "%s(%d)", receiver_name, int(receiver_id));
        else
            std::snprintf(title, sizeof title, "%s", receiver_name);
        DrawLabel(canvas, ox + (w - 6 * CountLineColumns(title)) / 2, oy + kReceiverY, title, 0x000000);
    }
    for (auto& box : count_boxes) box->Draw(*canvas, ox, oy, 0);
    money_box->Draw(*canvas, ox, oy, 0);
    for (int c = 0; c < kCells; ++c) {
        const int cx = ox + kCellLeft + kCellW * (c % 3), cy = oy + kCellTop + kCellH * (c / 3);
        if (!cells[c].filled) {
            // A non-player takes one item: its other cells are marked.
            if (!player_mode && c > 0 && g_game) DrawPicture(canvas, g_game->forbid_icon, cx, cy);
            continue;
        }
        const int ix = cx + kIconInset, iy = cy + kIconInset;
        if (TcbImage* icon = itemcells::Icon(cells[c].icon)) DrawPicture(canvas, *icon, ix, iy);
        if (c + 1 == hovered_cell && g_game) DrawCellHover(canvas, g_game->select_ring2, ix, iy);
    }
    give_button->Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
