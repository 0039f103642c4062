#include "windows/trade/MenuPawn.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/CellHover.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/ItemCells.h"
#include "windows/trade/MenuItemWnd.h"

using namespace winparts;

namespace {

constexpr int kCarryMode = 16, kEntryDragMode = 23;
constexpr int kCellLeft = 13, kCellTop = 32, kCellW = 40, kCellH = 37, kCellBottom = 290;
// The grid's bar stands in the last column's free right edge (the icons end
// at 285); its arrows lie just above and below its track.
constexpr int kBarX = 287, kBarY = 41, kBarW = 8, kBarH = 241;

// The bar with its arrows (window coordinates).
bool OnBar(int rx, int ry) {
    return rx >= kBarX && rx <= kBarX + kBarW && ry >= kBarY - kBarW - 1 && ry <= kBarY + kBarH + kBarW + 1;
}
constexpr int kTabLeft = 40, kTabStep = 45, kTabRight = 265, kTabTop = 329;
constexpr int kSavingsLine = 308, kDepositLine = 309, kWithdrawLine = 310, kCloseTip = 42, kHelpTip = 1484;

MenuItemWnd* ItemWindow() { return g_game ? g_game->windows->item_wnd.get() : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }
int CursorMode() {
    GameCursor* c = Cursor();
    return c ? c->mode : 0;
}
void SetCursorMode(int mode) {
    if (GameCursor* c = Cursor()) c->SetMode(mode);
}

void DrawNumber(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb) {
    DrawText(canvas, g_hudText.label, x, y, text, rgb, 0);
}

}  // namespace

MenuPawn::MenuPawn(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    {
        PackScope own("menu/pawn.dat");
        PackScope share("menu/share.dat");
        if (back.Load("menu/pawn/back.tcb") == 0) {
            w = back.w;
            h = back.h;
        }
        select_frame.Load("menu/share/selbox.tcb");
        if (tab_picture.Load("menu/share/sharebutton.tca") != 0) tab_picture.Release();
        deposit_button =
            MakeButton(this, 186, 304, "menu/share/sharebutton.tca", kDepositLine, 0, [this] { Deposit(); });
        withdraw_button =
            MakeButton(this, 235, 304, "menu/share/sharebutton.tca", kWithdrawLine, 0, [this] { Withdraw(); });
        close_button = MakeButton(this, 275, 7, "menu/share/close.tca", 0, kCloseTip, [this] {
            Show(false);
            if (MenuItemWnd* items = ItemWindow()) items->Show(false);
        });
        left_button = MakeButton(this, 20, 330, "menu/pawn/left.tca", 0, 0, [this] { TabsLeft(); });
        right_button = MakeButton(this, 267, 330, "menu/pawn/right.tca", 0, 0, [this] { TabsRight(); });
        help_button = MakeButton(this, 19, 7, "menu/share/help.tca", 0, kHelpTip, nullptr);
    }
    buttons[0] = deposit_button.get();
    buttons[1] = withdraw_button.get();
    buttons[2] = close_button.get();
    buttons[3] = left_button.get();
    buttons[4] = right_button.get();
    buttons[5] = help_button.get();
    {
        PackScope share("menu/share.dat");
        bar = std::make_unique<ScrollBar>(this, kBarX, kBarY, kBarW, kBarH, "menu/share/scroll.tca",
                                          ScrollBar::kStyleVertical);
    }
    bar->SetLineCount(kRows - kShownRows + 1);
    // The thumb is the share of the page's rows the grid shows.
    bar->SetThumbLength(kBarH * kShownRows / kRows);
    bar->page = kShownRows;
    bar->SetChangeCallback([this](int line, int) {
        first_row = std::clamp(line, 0, kRows - kShownRows);
        hovered_entry = 0;
        redraw = 1;
    });
    Open(0);
}

MenuPawn::~MenuPawn() { ForgetWindow(this, buttons, kButtonCount); }

int MenuPawn::Open(int) {
    SetShownFlag(false);
    SetPos(0, (550 - h) / 2);
    keeper_id = 0;
    for (Entry& e : entries) e = Entry{};
    page = 0;
    page_count = 1;
    first_tab = 0;
    selected_entry = 0;
    hovered_entry = 0;
    hovered_tab = -1;
    selected_slot = -1;
    pending_entry = 0;
    ShowFromRow(0);
    redraw = 1;
    return 1;
}

void MenuPawn::ShowFromRow(int row) {
    first_row = std::clamp(row, 0, kRows - kShownRows);
    if (bar) bar->SetLine(first_row);
    redraw = 1;
}

void MenuPawn::Show(bool flag) {
    MenuItemWnd* items = ItemWindow();
    if (flag && !IsShown() && items && items->IsShown()) items->MoveAside();
    GameWindow::Show(flag);
    if (!flag) SendFormatted("pawn close%c%c", 13, 10);
}

// ---- records ----

void MenuPawn::ClearEntries() {
    for (Entry& e : entries) e = Entry{};
}

void MenuPawn::BeginPage(RecordView record) {
    ClearEntries();
    keeper_id = record.I32(4);
    page_count = std::clamp(int(record.I8(8)), 1, kMaxPages);
    const int was = page;
    page = std::clamp(int(record.U8(2)) - 1, 0, page_count - 1);
    // A new visit or another page starts at the top; the same page again (an
    // entry moved, taken or stored) stays where the player scrolled it.
    if (!IsShown() || page != was) ShowFromRow(0);
    if (first_tab > page) first_tab = page;
    if (first_tab + kTabsShown <= page) first_tab = page - (kTabsShown - 1);
    first_tab = std::max(first_tab, 0);
    selected_entry = 0;
    redraw = 1;
}

void MenuPawn::SetSlot(RecordView record) {
    const int n = record.U8(3);
    if (record.U8(2) != page + 1 || n < 1 || n > kSlots) return;
    Entry& e = entries[n - 1];
    e.number = n;
    e.icon = record.I16(4);
    e.amount = record.I16(6);
    e.kind = record.I8(8);
    e.quality = record.U8(9);
    CopyText(record.Text(10), e.name, kNameSize);
    GbkToDisplayInPlace(e.name);
    e.held = 0;
    redraw = 1;
}

void MenuPawn::ClearSlot(RecordView record) {
    const int n = record.U8(3);
    if (record.U8(2) != page + 1 || n < 1) return;
    for (Entry& e : entries) {
        if (e.number != n) continue;
        e.number = e.amount = e.icon = 0;
        e.desc[0] = 0;
    }
    redraw = 1;
}

void MenuPawn::SetDescription(int number, std::string_view text) {
    if (number < 1) return;
    for (Entry& e : entries) {
        if (e.number != number) continue;
        CopyText(text, e.desc, kDescSize);
        GbkToDisplayInPlace(e.desc);
        return;
    }
}

// ---- entries ----

void MenuPawn::SetSelectedSlot(int n) {
    if (n >= -1 && n < kSlots) selected_slot = n;
}

void MenuPawn::SetPendingEntry(int n) {
    if (n >= 0 && n < kSlots) pending_entry = n;
}

int MenuPawn::GetEntryNumber(int n) const { return n >= 0 && n < kSlots ? entries[n].number : -1; }
int MenuPawn::GetEntryAmount(int n) const { return n >= 0 && n < kSlots ? entries[n].amount : -1; }
int MenuPawn::GetEntryKind(int n) const { return n >= 0 && n < kSlots ? entries[n].kind : -1; }

void MenuPawn::DropHeldEntry() {
    if (selected_entry >= 1 && selected_entry <= kSlots) entries[selected_entry - 1].held = 0;
    if (selected_slot >= 0) entries[selected_slot].held = 0;
    redraw = 1;
}

void MenuPawn::EndEntryDrag() {
    if (selected_slot < 0) return;
    entries[selected_slot].held = 0;
    SetSelectedSlot(-1);
    redraw = 1;
}

int MenuPawn::EntryAt(int rx, int ry) const {
    if (rx < kCellLeft || rx >= kBarX || ry < kCellTop || ry > kCellBottom) return 0;
    const int n = kColumns * (first_row + (ry - kCellTop) / kCellH) + (rx - kCellLeft) / kCellW + 1;
    return n <= kSlots ? n : 0;
}

bool MenuPawn::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot < 1 || slot > kSlots) return false;
    out.text = entries[slot - 1].desc;
    return true;
}

// ---- buttons ----

void MenuPawn::AskPage(int p) { SendFormatted("pawn %x# %d%c%c", unsigned(keeper_id), p + 1, 13, 10); }

void MenuPawn::Deposit() {
    MenuInputCount* dialog = itemcells::QuantityDialog();
    if (!dialog) return;
    const int money = g_roleAttr ? g_roleAttr->cash : 0;
    dialog->on_count = [this](int amount) {
        if (amount <= 0) return;
        SendFormatted("savings + %x# %d%c%c", unsigned(keeper_id), amount, 13, 10);
    };
    dialog->SetMaxCount(money);
    dialog->SetCount(money);
    dialog->Show(true);
}

void MenuPawn::Withdraw() {
    MenuInputCount* dialog = itemcells::QuantityDialog();
    if (!dialog) return;
    dialog->on_count = [this](int amount) {
        if (amount <= 0) return;
        SendFormatted("savings - %x# %d%c%c", unsigned(keeper_id), amount, 13, 10);
    };
    dialog->SetMaxCount(g_roleAttr ? g_roleAttr->deposit : 0);
    dialog->SetCount(1);
    dialog->Show(true);
}

void MenuPawn::TabsRight() {
    if (first_tab >= page_count - 1) return;
    if (page_count > kTabsShown && first_tab < page_count - kTabsShown) ++first_tab;
    redraw = 1;
    if (page < first_tab) {
        page = first_tab;
        ShowFromRow(0);
        AskPage(first_tab);
        for (Entry& e : entries) {
            e.number = 0;
            e.desc[0] = 0;
        }
    }
}

void MenuPawn::TabsLeft() {
    if (first_tab <= 0) return;
    --first_tab;
    redraw = 1;
    if (page >= first_tab + kTabsShown) {
        --page;
        ShowFromRow(0);
        for (Entry& e : entries) {
            e.number = 0;
            e.desc[0] = 0;
        }
        AskPage(page);  // the last page the tabs show
    }
}

// ---- input ----

int MenuPawn::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    // The bar scrolls the grid; an entry held meanwhile stays in the hand.
    if (bar->OnLButtonDown(wParam, lParam)) return 1;
    if (const int n = EntryAt(rx, ry)) {
        return ClickEntry(n);
    }
    if (rx >= kTabLeft && rx < kTabRight && ry >= kTabTop && ry < kTabTop + std::max<int>(tab_picture.h, 1)) {
        const int p = first_tab + (rx - kTabLeft) / kTabStep;
        if (p == page || p >= page_count) return 0;
        ClickTab(p);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuPawn::ClickEntry(int n) {
    const int mode = CursorMode();
    redraw = 1;
    if (mode == kEntryDragMode) {
        const int held = selected_entry;
        if (held == n || held < 1 || held > kSlots || entries[held - 1].number == 0) {
            entries[n - 1].held = 0;
            if (held >= 1 && held <= kSlots) entries[held - 1].held = 0;
        } else {
            SendFormatted("pawn > %x# %d %d%c%c", unsigned(keeper_id), held, n, 13, 10);
        }
        SetCursorMode(0);
        return 1;
    }
    selected_entry = n;
    ItemBag* bag = Bag();
    if (mode == kCarryMode && bag && bag->picked_slot != -1) {
        const int held = bag->picked_slot;
        if (bag->HasItem(held)) {
            if (bag->GetCount(held) <= 1) {
                SendFormatted("pawn + %x# %x#1 %d%c%c", unsigned(keeper_id), unsigned(bag->GetId(held)), n, 13, 10);
            } else if (MenuInputCount* dialog = itemcells::QuantityDialog()) {
                dialog->SetMaxCount(bag->GetCount(held));
                dialog->SetCount(bag->GetCount(held));
                dialog->on_count = [this, held, id = bag->GetId(held)](int amount) {
                    // The item the dialog was opened for, as the bag holds it now.
                    const ItemBag* b = Bag();
                    const int n = b ? itemcells::StillHeld(*b, held, id, amount) : 0;
                    if (n <= 0) return;
                    SendFormatted("pawn + %x# %x#%d %d%c%c", unsigned(keeper_id), unsigned(id), n, selected_entry, 13,
                                  10);
                };
                dialog->on_close = [this] { EndEntryDrag(); };
                dialog->Show(true);
            }
        }
        SetCursorMode(0);
        return 1;
    }
    // Starting a drag of the entry; an empty place starts nothing.
    if (entries[n - 1].number == 0) return 0;
    if (selected_slot != -1) {
        entries[selected_slot].held = 0;
        SetSelectedSlot(-1);
    }
    SetCursorMode(kEntryDragMode);
    SetSelectedSlot(n - 1);
    if (GameCursor* c = Cursor()) {
        const Entry& e = entries[n - 1];
        c->drag_id = e.kind >= 10 && e.kind <= 50 ? e.kind : e.icon;
    }
    entries[n - 1].held = 1;
    return 0;
}

void MenuPawn::ClickTab(int p) {
    redraw = 1;
    if (CursorMode() == kEntryDragMode) {
        SendFormatted("pawn & %x# %d %d%c%c", unsigned(keeper_id), selected_entry, p + 1, 13, 10);
        SetCursorMode(0);
        return;
    }
    AskPage(p);
}

int MenuPawn::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (bar->OnLButtonUp(wParam, lParam)) return 1;
    return ReleaseButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam) ? 1 : 0;
}

void MenuPawn::OnPointerLeave() {
    if (hovered_entry == 0) return;
    hovered_entry = 0;
    redraw = 1;
}

int MenuPawn::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (bar->dragging) {
        bar->OnMouseMove(wParam, lParam);
        return 1;
    }
    OnPointerLeave();  // the pointer left the entry it was on, unless it lies on one again below
    if (HoverButtons(buttons, kButtonCount, rx, ry, wParam, lParam)) return 1;
    DescPopup* popup = Popup();
    if (popup) popup->Clear(wParam, lParam);
    if (const int n = EntryAt(rx, ry)) {
        const int row = (n - 1) / kColumns - first_row, column = (n - 1) % kColumns;
        if (popup) {
            popup->SetAnchor(y + 69 + kCellH * row, y + 32 + kCellH * row, x + 33 + kCellW * column, 1);
            popup->subject = this;
            popup->slot = n;
        }
        hovered_entry = n;
        if (entries[n - 1].number == 0)
            itemcells::PointAtNothing();
        else
            itemcells::PointAtItem();
        return 1;
    }
    if (rx >= kTabLeft && rx < kTabRight && ry >= kTabTop && ry < kTabTop + std::max<int>(tab_picture.h, 1)) {
        const int p = first_tab + (rx - kTabLeft) / kTabStep;
        hovered_tab = p < page_count ? p : -1;
        return 1;
    }
    hovered_tab = -1;
    LeaveCursorUnlessBusy();
    return 0;
}

int MenuPawn::OnHover(int px, int py) {
    const int rx = px - x, ry = py - y;
    const int n = EntryAt(rx, ry);
    if (n == 0) return 0;
    Entry& e = entries[n - 1];
    if (e.number == 0) return 1;
    const int row = (n - 1) / kColumns - first_row, column = (n - 1) % kColumns;
    if (DescPopup* popup = Popup()) {
        popup->SetAnchor(y + 69 + kCellH * row, y + 32 + kCellH * row, x + 33 + kCellW * column, 1);
        popup->subject = this;
        popup->slot = n;
    }
    if (itemcells::DescRequestDue(e.desc, sizeof e.desc))
        SendFormatted("desc %x# %d%c%c", unsigned(keeper_id), e.number, 13, 10);
    return 1;
}

int MenuPawn::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (ButtonAt(buttons, kButtonCount, rx, ry) || OnBar(rx, ry)) return 1;
    const int mode = CursorMode();
    if (mode == kEntryDragMode) {
        DropHeldEntry();
        SetCursorMode(0);
        return 1;
    }
    SetCursorMode(0);
    if (mode != kCarryMode && EntryAt(rx, ry) == 0) {
        Show(false);
        if (MenuItemWnd* items = ItemWindow()) items->Show(false);
        return 0;
    }
    return 1;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuPawn::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    char label[64];
    std::snprintf(label, sizeof label, "%s:", GbkToDisplay(GetTextLine(kSavingsLine)));
    DrawLabel(canvas, ox + 11, oy + 304, label, 0x000000);
    char savings[32];
    FormatNumberGrouped(g_roleAttr ? g_roleAttr->deposit : 0, savings, sizeof savings, 3, ',');
    DrawNumber(canvas, ox + 115 - 7 * int(std::strlen(savings)) / 2, oy + 305, savings, 0x000000);
    const bool alt = g_keyMods && g_keyMods->alt;
    const int shown = std::min(kSlots, kColumns * (first_row + kShownRows));
    for (int i = kColumns * first_row; i < shown; ++i) {
        const Entry& e = entries[i];
        if (e.number <= 0 || e.held) continue;
        const int cx = ox + kCellLeft + kCellW * (i % kColumns);
        const int cy = oy + kCellTop + kCellH * (i / kColumns - first_row);
        if (alt) {
            DrawLabel(canvas, cx, cy, e.name, itemcells::QualityColour(e.quality), 44);
            DrawLabel(canvas, cx + 1, cy + 1, e.name, 0x000000, 44);
        }
        // Front to back: the hover ring, the frame and the count go over the icon.
        const int ix = cx + 15, iy = cy + 18;  // the icon's middle
        if (i + 1 == hovered_entry && g_game) DrawCellHover(canvas, g_game->select_ring2, ix, iy);
        if (i + 1 == selected_entry) DrawPicture(canvas, select_frame, cx, cy);
        itemcells::DrawCount(canvas, ix, iy, e.amount);
        if (TcbImage* icon = itemcells::Icon(e.icon)) DrawPicture(canvas, *icon, ix, iy);
    }
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    bar->Draw(canvas);
    for (int t = 0; t < kTabsShown; ++t) {
        const int p = first_tab + t;
        if (p >= page_count) break;
        char number[16];
        std::snprintf(number, sizeof number, "%d", p + 1);
        // A number is dark on its resting tab and on the shown page's, light
        // on the hovered tab's dark picture.
        const uint32_t colour = p == hovered_tab && p != page ? 0xFFFFFF : 0x000000;
        DrawNumber(canvas, ox + 60 + kTabStep * t, oy + 329, number, colour);
        DrawHudFrame(canvas, tab_picture,
                     p == page          ? 3
                     : p == hovered_tab ? 2
                                        : 0,
                     ox + kTabLeft + kTabStep * t, oy + kTabTop);
    }
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
