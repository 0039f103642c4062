#include "windows/trade/MenuItemWnd.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/GameHooks.h"
#include "scene/HeldItem.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/ChatInput.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/NoticeBanner.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/info/WorldMap.h"
#include "windows/trade/ItemCells.h"
#include "windows/trade/MenuArk.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuPawn.h"

using namespace winparts;

namespace {

constexpr int kCarryMode = 16, kKeyDragMode = 19, kPawnDragMode = 23, kShortcutDragMode = 33;
constexpr int kKeyCount = 40, kShortcutSlots = 20;
constexpr int kTitleLine = 203, kMoneyLine = 98;
constexpr int kCellW = 36, kCellH = 38, kCellLeft = 19, kCellTop = 53, kCellRight = 235, kCellBottom = 205;
constexpr int kTabLeft = 36, kTabStep = 44, kTabRight = 212, kTabTop = 30, kTabBottom = 45;
constexpr int kDescTabLeft = 83, kDescTabStep = 43, kDescTabRight = 212, kDescTabTop = 33, kDescTabBottom = 47;
constexpr int kBagDescKeys[3] = {25, 49, 73};
constexpr int kBagSlotSubject = 96;  // subjects 97..99 are the bags of pages 2..4
constexpr int kWornFirst = 96, kWornLast = 105, kWornBase = 95;
constexpr int kLevelFrameAlpha = 150, kLockedAlpha = 100;

ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }
bool StallOpen() { return g_roleAttr && g_roleAttr->stall_open; }
int CarriedMode() {
    GameCursor* c = Cursor();
    return c ? c->mode : 0;
}
void EndDrag() {
    if (GameCursor* c = Cursor()) c->SetMode(0);
}
MenuPawn* Pawn() { return g_game ? g_game->windows->pawn.get() : nullptr; }

const char* Line(int n) { return GbkToDisplay(GetTextLine(n)); }

bool IsPetFood(int kind) { return kind == 9 || kind == 10 || kind == 11 || kind == 26; }

void DrawLabelText(WCanvas* canvas, int x, int y, const char* text, uint32_t rgb) {
    if (canvas && text && *text) DrawText(canvas, g_hudText.label, x, y, text, rgb, 0);
}

}  // namespace

MenuItemWnd::MenuItemWnd(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    shop_query = [](int32_t* owner, int* kind) {
        MenuBuy* buy = g_game && g_game->windows ? g_game->windows->buy.get() : nullptr;
        if (!buy || !buy->IsShown()) return false;
        *owner = buy->owner_id;
        *kind = buy->kind;
        return true;
    };
    box_query = [](const char* name) { return MenuArk::TakesBoxItem(name); };
    {
        PackScope own("menu/itemwnd.dat");
        PackScope share("menu/share.dat");
        if (back.Load("menu/itemwnd/back.tcb") == 0) {
            w = back.w;
            h = back.h;
        }
        select_frame.Load("menu/share/selbox.tcb");
        if (tab_picture.Load("menu/itemwnd/bao.tca") != 0) tab_picture.Release();
        help_button = MakeButton(this, 18, 7, "menu/share/help.tca", 0, 0,
                                 [] { ShowHelpTopic("help\\0018.dat", DisplayText("道具界面")); });
        close_button = MakeButton(this, 216, 7, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    }
    buttons[0] = help_button.get();
    buttons[1] = close_button.get();
    Open(0);
}

MenuItemWnd::~MenuItemWnd() { ForgetWindow(this, buttons, kButtonCount); }

int MenuItemWnd::Open(int) {
    SetShownFlag(false);
    SetPos(450, (600 - h) / 2);
    selected_cell = selected_slot = hovered_slot = -1;
    page = 0;
    std::fill(std::begin(bag_kinds), std::end(bag_kinds), 0);
    for (auto& d : bag_desc) d[0] = 0;
    pet_bag = 0;
    redraw = 1;
    return 1;
}

void MenuItemWnd::Show(bool flag) {
    GameWindow::Show(flag);
    if (flag) page = 0;
    pet_bag = 0;
    redraw = 1;
}

void MenuItemWnd::ShowPetBag(const char*) {
    Show(true);
    pet_bag = 1;
}

void MenuItemWnd::MoveAside() {
    SetPos(760 - w, (600 - h) / 2 - 10);
    redraw = 1;
}

void MenuItemWnd::SetBagKinds(int32_t value) {
    itemcells::DecodeBagKinds(value, bag_kinds);
    for (auto& d : bag_desc) d[0] = 0;
    redraw = 1;
}

bool MenuItemWnd::IsCellShown(int slot) const {
    const ItemBag* bag = Bag();
    if (!bag || slot < 0 || slot >= ItemBag::kBagSlots || !bag->HasItem(slot)) return false;
    return !pet_bag || IsPetFood(bag->GetKind(slot));
}

bool MenuItemWnd::TakeBagDescription(int32_t key, std::string_view text) {
    for (int b = 0; b < kPages - 1; ++b) {
        if (key != kBagDescKeys[b]) continue;
        CopyText(text, bag_desc[b], kBagDescSize);
        GbkToDisplayInPlace(bag_desc[b]);
        return true;
    }
    return false;
}

int MenuItemWnd::SlotAt(int rx, int ry) const {
    if (rx < kCellLeft || rx >= kCellRight || ry < kCellTop || ry >= kCellBottom) return -1;
    const int cell = (rx - kCellLeft) / kCellW + kColumns * ((ry - kCellTop) / kCellH);
    return kCells * page + cell;
}

bool MenuItemWnd::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot > kBagSlotSubject && slot <= kBagSlotSubject + kPages - 1) {
        out.text = bag_desc[slot - kBagSlotSubject - 1];
        return true;
    }
    ItemBag* bag = Bag();
    if (!bag || slot < 1 || slot > ItemBag::kBagSlots) return false;
    const int s = slot - 1;
    out.text = bag->desc[s];
    // A bag item is compared with the worn item of its kind.
    const int worn = bag->worn_position[s];
    if (worn >= 1 && worn <= ItemBag::kWornSlots && bag->HasItem(kWornBase + worn)) {
        out.worn_pos = worn;
        out.worn_desc = bag->desc[kWornBase + worn];
        out.worn_desc_size = sizeof bag->desc[0];
    }
    return true;
}

// ---- left button ----

int MenuItemWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    GameCursor* cursor = Cursor();
    const int mode = CarriedMode();
    if (cursor && mode == kKeyDragMode) {
        const int key = std::atoi(cursor->command);
        if (key >= 1 && key <= kKeyCount) {
            SendFormatted("key %d 0%c%c", key, 13, 10);
            cursor->drag_id = 0;
            g_gameHooks.SetKeyBinding(key, "0");
        }
        cursor->SetMode(0);
        return 1;
    }
    if (cursor && mode == kShortcutDragMode) {
        const int n = cursor->drag_id;
        if (n >= 0 && n < kShortcutSlots) {
            cursor->drag_id = 0;
            g_game->shortcut_bar.ClearSlot(n);  // sends "key <n + 41> 0"
        }
        cursor->SetMode(0);
        return 1;
    }
    if (rx >= kTabLeft && rx < kTabRight && ry >= kTabTop && ry < kTabBottom) {
        DropOnTab((rx - kTabLeft) / kTabStep);
        return 1;
    }
    const int slot = SlotAt(rx, ry);
    if (slot >= 0) {
        ClickCell(slot - kCells * page);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

void MenuItemWnd::DropOnTab(int tab) {
    if (tab < 0 || tab >= kPages || bag_kinds[tab] <= 0) return;
    redraw = 1;
    if (CarriedMode() != kCarryMode) {
        page = tab;
        return;
    }
    if (tab == page) {
        EndDrag();
        return;
    }
    if (StallOpen()) return;
    const ItemBag* bag = Bag();
    if (bag && bag->HasItem(bag->picked_slot))
        SendFormatted("move %x# to %d%c%c", unsigned(bag->GetId(bag->picked_slot)), tab + 1, 13, 10);
    EndDrag();
}

void MenuItemWnd::ClickCell(int cell) {
    ItemBag* bag = Bag();
    GameCursor* cursor = Cursor();
    const int mode = CarriedMode();
    selected_cell = cell;
    const int s = kCells * page + cell;
    selected_slot = s;
    redraw = 1;
    if (!bag) return;
    if (mode == kCarryMode) {
        if (StallOpen()) return;
        const int held = bag->picked_slot;
        if (g_game->windows->person && held >= kWornFirst && held <= kWornLast) {
            SendFormatted("remove %d%c%c", held - kWornBase, 13, 10);
        } else if (held != s && bag->HasItem(held)) {
            // The carried item itself moves (the selection may lie elsewhere).
            SendFormatted("move %x# %d%c%c", unsigned(bag->GetId(held)), s + 1, 13, 10);
        }
        EndDrag();
        return;
    }
    MenuPawn* pawn = Pawn();
    if (IsCellShown(s) && bag->lock_flags[s] == 0) {
        if (g_keyMods && g_keyMods->shift) {
            if (!g_game->chat_input) return;
            char link[128];
            std::snprintf(link, sizeof link, "\t*%d,[%s]=%d,%d,%d\t/", int(bag->GetQualityColor(s)), bag->name[s],
                          g_hero ? int(g_hero->id) : 0, int(bag->GetId(s)), 0);
            g_game->chat_input->InsertText(link);
            g_game->chat_input->focused = 1;
            return;
        }
        if (StallOpen()) return;
        if (mode == kPawnDragMode && pawn) {
            pawn->DropHeldEntry();
            EndDrag();
            return;
        }
        bag->picked_slot = s;
        if (cursor) CarryItem(*cursor, *bag, s);
        return;
    }
    if (mode != kPawnDragMode || !pawn) {
        g_dragWindow = this;
        return;
    }
    const int m = pawn->selected_slot;
    // Only a dragged entry that still holds something can come out.
    if (pawn->GetEntryNumber(m) > 0) {
        if (pawn->GetEntryKind(m) != 0 || pawn->GetEntryAmount(m) < 2) {
            SendFormatted("pawn - %x# %d#1 %d%c%c", unsigned(pawn->keeper_id), m + 1, s + 1, 13, 10);
        } else if (MenuInputCount* dialog = itemcells::QuantityDialog()) {
            pawn->SetPendingEntry(m);
            dialog->SetMaxCount(pawn->GetEntryAmount(m));
            dialog->SetCount(1);
            dialog->on_count = [this, s, number = pawn->GetEntryNumber(m)](int amount) {
                OnPawnCount(s, number, amount);
            };
            dialog->on_close = [] {
                if (MenuPawn* p = Pawn()) p->EndEntryDrag();
            };
            dialog->Show(true);
        }
    }
    EndDrag();
}

void MenuItemWnd::OnPawnCount(int slot, int number, int amount) {
    MenuPawn* pawn = Pawn();
    const ItemBag* bag = Bag();
    if (!pawn || !bag || amount <= 0 || number <= 0 || slot < 0 || slot >= ItemBag::kBagSlots) return;
    // The stored entry goes into the cell the drag ended on: not when that cell
    // has taken another item meanwhile.
    if (bag->HasItem(slot)) return;
    SendFormatted("pawn - %x# %d#%d %d%c%c", unsigned(pawn->keeper_id), number, amount, slot + 1, 13, 10);
}

int MenuItemWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    ReleaseButtons(buttons, kButtonCount, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

// ---- mouse move ----

int MenuItemWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (HoverButtons(buttons, kButtonCount, rx, ry, wParam, lParam)) return 1;
    DescPopup* popup = Popup();
    const int s = SlotAt(rx, ry);
    if (s >= 0) {
        hovered_slot = s;
        if (!IsCellShown(s)) {
            if (popup) popup->Clear(wParam, lParam);
            itemcells::PointAtNothing();
            return 1;
        }
        const int cell = s - kCells * page, row = cell / kColumns, column = cell % kColumns;
        if (popup) {
            popup->SetAnchor(y + 90 + kCellH * row, y + 52 + kCellH * row, x + 20 + kCellW * column, 1);
            popup->subject = this;
            popup->slot = s + 1;
        }
        ItemBag* bag = Bag();
        if (itemcells::DescRequestDue(bag->desc[s], sizeof bag->desc[s]))
            SendFormatted("desc %x#%c%c", unsigned(bag->GetId(s)), 13, 10);
        itemcells::PointAtItem();
        return 1;
    }
    hovered_slot = -1;
    if (rx >= kDescTabLeft && rx <= kDescTabRight && ry >= kDescTabTop && ry <= kDescTabBottom) {
        const int b = std::min((rx - kDescTabLeft) / kDescTabStep + 1, kPages - 1);
        if (popup) {
            popup->SetAnchor(y + 50, y + 50, x + kDescTabStep * (b + 1), 1);
            popup->subject = this;
            popup->slot = kBagSlotSubject + b;
        }
        if (itemcells::DescRequestDue(bag_desc[b - 1], kBagDescSize))
            SendFormatted("desc %d%c%c", kBagDescKeys[b - 1], 13, 10);
    }
    LeaveCursorUnlessBusy();
    return 1;
}

// ---- right button ----

int MenuItemWnd::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int s = SlotAt(PointX(lParam) - x, PointY(lParam) - y);
    if (s < 0) {
        Show(false);
        return 1;
    }
    selected_cell = s - kCells * page;
    selected_slot = s;
    redraw = 1;
    if (!IsCellShown(s)) return 1;
    if (StallOpen()) return 0;
    const uint32_t now = timeGetTime();
    if (right_clicked && now - last_right_click < uint32_t(kRightClickGapMs)) return 1;
    right_clicked = true;
    last_right_click = now;
    ItemBag& bag = *Bag();
    if (pet_bag) {
        const MenuPerson* sheet = g_game->windows->person.get();
        if (const PetRecord* pet = sheet ? sheet->SelectedPet() : nullptr)
            SendFormatted("use %x# pet %x#%c%c", unsigned(bag.GetId(s)), unsigned(pet->id), 13, 10);
        return 1;
    }
    if (box_query && box_query(bag.GetName(s))) return 1;
    UseItem(s);
    return 1;
}

void MenuItemWnd::UseItem(int s) {
    const ItemBag& bag = *Bag();
    const unsigned id = unsigned(bag.GetId(s));
    switch (bag.GetKind(s)) {
        case 3: {
            int32_t owner = 0;
            int kind = 0;
            if (shop_query && shop_query(&owner, &kind)) {
                if (kind == 0)
                    SendFormatted("sell %x# %x# 1%c%c", unsigned(owner), id, 13, 10);
                else
                    SendFormatted("sell %d %x# 1%c%c", int(owner), id, 13, 10);
                return;
            }
            break;
        }
        case 24: {
            const Person* t = g_targetPerson;
            if (!t || t->id <= 0 || t->id != g_targetId || t->if_die) return;
            if (t->is_player >= 1)
                SendFormatted("use %x# for %d%c%c", id, int(t->real_id), 13, 10);
            else
                SendFormatted("use %x# for %x#%c%c", id, unsigned(t->id), 13, 10);
            return;
        }
        case 25: {
            auto& map = g_game->windows->world_map;
            if (!map) map = std::make_unique<WorldMap>();
            map->OpenForTeleport(int(id));
            return;
        }
        default: break;
    }
    SendFormatted("use %x#%c%c", id, 13, 10);
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuItemWnd::DrawTabs(WCanvas* canvas, int ox, int oy) {
    for (int i = 0; i < kPages; ++i) {
        const char* caption = itemcells::BagTabCaption(bag_kinds[i], i);
        if (!caption) continue;
        itemcells::DrawBagTab(canvas, tab_picture, ox + kTabLeft + kTabStep * i, oy + kTabTop, i == page, caption);
    }
}

void MenuItemWnd::DrawCell(WCanvas* canvas, int cell, int ox, int oy, bool alt) {
    ItemBag& bag = *Bag();
    const int s = kCells * page + cell;
    const int cx = ox + kCellLeft + kCellW * (cell % kColumns), cy = oy + kCellTop + kCellH * (cell / kColumns);
    if (IsCellShown(s)) {
        if (alt) {
            DrawLabel(canvas, cx, cy, bag.GetName(s), bag.GetQualityColor(s), 40);
            DrawLabel(canvas, cx + 1, cy + 1, bag.GetName(s), 0x000000, 40);
        }
        itemcells::DrawCount(canvas, cx + 16, cy + 17, bag.GetCount(s));
        if (TcbImage* icon = bag.GetIcon(s)) {
            TcaAnimation& wipe = g_game->freeze_anim;
            const int level = g_roleAttr ? g_roleAttr->level : 0;
            if (bag.GetLevelReq(s) > 0 && bag.GetLevelReq(s) > level) {
                DrawHudFrame(canvas, wipe, 0, cx, cy + 1, kLevelFrameAlpha, 3);
            } else if (bag.HasCooldown(s) && wipe.count > 0) {
                const uint32_t elapsed = timeGetTime() - bag.GetCooldownStart(s);
                const uint64_t part = elapsed / uint32_t(std::max(bag.GetCooldown(s), 1));
                const int frame = int(std::min<uint64_t>(uint64_t(wipe.count - 1), part * uint64_t(wipe.count) / 1000));
                DrawHudFrame(canvas, wipe, frame, cx, cy + 1);
            }
            if (bag.lock_flags[s] != 0)
                DrawHudPicture(canvas, *icon, cx + 16, cy + 17, kLockedAlpha, 3);
            else
                DrawHudPicture(canvas, *icon, cx + 16, cy + 17);
        }
    }
    // Cells beyond the page's bag size are marked, and every cell of kinds 1..3;
    // the server decides what they take.
    const int kind = bag_kinds[page];
    if (cell >= kind || (kind >= 1 && kind <= 3)) DrawPicture(canvas, g_game->forbid_icon, cx - 2, cy - 2);
}

void MenuItemWnd::Draw(WCanvas* canvas) {
    if (!canvas || !g_game) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawLabel(canvas, ox + 103, oy + 11, Line(kTitleLine), 0x000000);
    DrawLabel(canvas, ox + 13, oy + 214, Line(kMoneyLine), 0x000000);
    DrawTabs(canvas, ox, oy);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    // The ring marks the selected item: not another page's cell, not a cell
    // whose item went.
    if (selected_cell >= 0 && selected_cell < kCells && selected_slot == kCells * page + selected_cell &&
        IsCellShown(selected_slot))
        DrawPicture(canvas, select_frame, ox + kCellLeft + kCellW * (selected_cell % kColumns),
                    oy + kCellTop + kCellH * (selected_cell / kColumns));
    if (Bag()) {
        const bool alt = g_keyMods && g_keyMods->alt;
        for (int c = 0; c < kCells; ++c) DrawCell(canvas, c, ox, oy, alt);
    }
    char money[32];
    FormatNumberGrouped(g_roleAttr ? g_roleAttr->cash : 0, money, sizeof money, 3, ',');
    DrawLabelText(canvas, ox + 140 - 7 * int(std::strlen(money)) / 2, oy + 212, money, 0x000000);
    DrawPicture(canvas, back, ox, oy);
    // Nothing behind the cell area shows through the background.
    canvas->SetPos(ox + 17, oy + 49);
    canvas->SetOvlRect(220, 155);
    redraw = 0;
}

// ---- a shop good dropped on the bag ----

bool OnItemWndBuyCount(int amount, const ShopDragged& good) {
    if (amount <= 0 || good.unit_price < 0) return false;
    const int64_t money = g_roleAttr ? g_roleAttr->cash : 0;
    if (money < good.unit_price * amount) {  // the whole purchase, not one piece of it
        if (g_game && g_game->notice_banner) g_game->notice_banner->Show("You Cash is Not enuagh");
        return false;
    }
    if (good.kind == 1)
        SendFormatted("buy %d %d %d%c%c", int(good.owner), good.goods_number, amount, 13, 10);
    else
        SendFormatted("buy %x# %d %d%c%c", unsigned(good.owner), good.goods_number, amount, 13, 10);
    return true;
}
