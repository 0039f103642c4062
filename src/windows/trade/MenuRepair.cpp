#include "windows/trade/MenuRepair.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "platform/Clock.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/ItemCells.h"

using namespace winparts;

namespace {

constexpr int kEquipmentKind = 1;
constexpr int kTitleLine = 389, kRepairAllLine = 362;
constexpr int kColumns = 6, kCellW = 36, kCellH = 38, kCellLeft = 18, kCellRight = 233, kCellRows = 152;
constexpr int kTabLeft = 36, kTabStep = 44, kTabRight = 211, kTabHeight = 15;
constexpr int kWornTop = 36, kWornBottom = 176, kWornStep = 35, kWornBox = 40, kWornBase = 95;
constexpr int kLeftColumn = 18, kLeftColumnRight = 53, kRightColumn = 201, kRightColumnRight = 236;
constexpr int kRepairModeDrawing = 2;

ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

bool IsEquipment(const ItemBag* bag, int slot) {
    return bag && bag->HasItem(slot) && bag->GetKind(slot) == kEquipmentKind;
}

}  // namespace

MenuRepair::MenuRepair(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    {
        PackScope own("menu/repair.dat");
        PackScope share("menu/share.dat");
        if (back.Load("menu/repair/back.tcb") == 0) {
            full_w = back.w;
            full_h = back.h;
        }
        if (judge_back.Load("menu/repair/judgeback.tcb") == 0) {
            judge_w = judge_back.w;
            judge_h = judge_back.h;
        } else {
            judge_w = full_w;
            judge_h = full_h;
        }
        select_frame.Load("menu/share/selbox.tcb");
        if (tab_picture.Load("menu/repair/bao.tca") != 0) tab_picture.Release();
        repair_all_button =
            MakeButton(this, 185, 380, "menu/share/share_button.tca", kRepairAllLine, 0, [this] { RepairAll(); });
        help_button = MakeButton(this, 19, 6, "menu/share/help.tca", 0, 0, nullptr);
        close_button = MakeButton(this, 215, 6, "menu/share/close.tca", 0, 0, [this] { Show(false); });
    }
    if (full_w > 0) {
        w = full_w;
        h = full_h;
    }
    buttons[0] = repair_all_button.get();
    buttons[1] = help_button.get();
    buttons[2] = close_button.get();
    preview = std::make_unique<Person>(false);
    Open(0);
}

MenuRepair::~MenuRepair() { ForgetWindow(this, buttons, kButtonCount); }

int MenuRepair::Open(int) {
    SetShownFlag(false);
    page = 0;
    selected = -1;
    SetPos(20, (550 - h) / 2);
    mode_byte = 0;
    smith_id = item_id = 0;
    SetAppraisal(false);
    std::fill(std::begin(bag_kinds), std::end(bag_kinds), 0);
    redraw = 1;
    return 1;
}

void MenuRepair::Show(bool flag) {
    GameWindow::Show(flag);
    cost = cost_extra = 0;
    if (!flag) return;
    // The figure wears what the player wears.
    Person& p = *preview;
    p.Reset();
    if (g_hero) {
        p.cloth = g_hero->cloth;
        p.hair = g_hero->hair;
        p.weapon = g_hero->weapon;
    }
    p.action = 1;
    p.iFlag = 1;
    p.cur_dir = 0;
    p.figure_mode = kRepairModeDrawing;
    p.LoadImages();
}

void MenuRepair::Setup(RecordView payload) {
    mode_byte = payload.U8(0);
    smith_id = payload.I32(1);
}

void MenuRepair::SetBagKinds(int32_t value) {
    itemcells::DecodeBagKinds(value, bag_kinds);
    redraw = 1;
}

void MenuRepair::SetAppraisal(bool on) {
    appraisal = on ? 1 : 0;
    if (full_w > 0) {
        w = on ? judge_w : full_w;
        h = on ? judge_h : full_h;
    }
    selected = -1;
    redraw = 1;
}

void MenuRepair::SendRepair() {
    SendFormatted(mode_byte == 1 ? "repair > %x# %x#%c%c" : "repair >> %x# %x#%c%c", unsigned(smith_id),
                  unsigned(item_id), 13, 10);
}

void MenuRepair::RepairAll() {
    SendFormatted(mode_byte == 1 ? "repair > %x# all%c%c" : "repair >> %x# all%c%c", unsigned(smith_id), 13, 10);
}

int MenuRepair::SelectedSlot() const {
    if (selected >= kCells && selected < kCells + kWornCount) return kWorn[selected - kCells].slot;
    if (selected >= 0 && selected < kCells) return page * kCells + selected;
    return -1;
}

void MenuRepair::Request(bool appraise) {
    const int slot = SelectedSlot();
    if (slot < 0) return;
    const uint32_t now = timeGetTime();
    uint32_t& last = appraise ? last_appraisal : last_repair;
    bool& asked = appraise ? appraisal_asked : repair_asked;
    if (asked && now - last < uint32_t(kRequestGapMs)) return;
    const ItemBag* bag = Bag();
    if (!IsEquipment(bag, slot)) return;
    asked = true;
    last = now;
    item_id = bag->GetId(slot);
    if (appraise)
        SendFormatted("repair < %x# %x#%c%c", unsigned(smith_id), unsigned(item_id), 13, 10);
    else
        SendRepair();
}

bool MenuRepair::HandleClick(int rx, int ry) {
    const int ty = TabTop(), tc = CellTop();
    if (rx >= kTabLeft && rx <= kTabRight && ry >= ty && ry < ty + kTabHeight) {
        const int tab = (rx - kTabLeft) / kTabStep;
        if (tab < kPages && bag_kinds[tab] != 0) page = tab;
        redraw = 1;
        return true;
    }
    const bool inCells = rx >= kCellLeft && rx <= kCellRight && ry >= tc && ry < tc + kCellRows;
    const int cell = inCells ? std::min((rx - kCellLeft) / kCellW, kColumns - 1) + kColumns * ((ry - tc) / kCellH) : -1;
    if (appraisal) {
        if (cell < 0) return false;
        selected = cell;
        redraw = 1;
        Request(true);
        return true;
    }
    if (ry >= kWornTop && ry < kWornBottom && rx >= kLeftColumn && rx <= kLeftColumnRight)
        selected = kCells + (ry - kWornTop) / kWornStep;
    else if (ry >= kWornTop && ry < kWornBottom && rx >= kRightColumn && rx <= kRightColumnRight)
        selected = kCells + 4 + (ry - kWornTop) / kWornStep;
    else if (cell >= 0)
        selected = cell;
    else
        return false;
    redraw = 1;
    Request(false);
    return true;
}

bool MenuRepair::DescribeSlot(int slot, DescPopup::Description& out) {
    ItemBag* bag = Bag();
    if (!bag || slot < 1 || slot > ItemBag::kSlotCount || !bag->HasItem(slot - 1)) return false;
    out.text = bag->desc[slot - 1];
    return true;
}

// ---- input ----

MenuButton* MenuRepair::ButtonUnder(int rx, int ry) const {
    // The repair-all button is not drawn in appraisal mode and takes nothing there.
    const int first = appraisal ? 1 : 0;
    return ButtonAt(buttons + first, kButtonCount - first, rx, ry);
}

int MenuRepair::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonUnder(rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    if (HandleClick(rx, ry)) return 1;
    g_dragWindow = this;
    return 0;
}

int MenuRepair::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (ButtonUnder(rx, ry)) return 1;
    if (!HandleClick(rx, ry)) Show(false);
    return 1;
}

int MenuRepair::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    MenuButton* b = ButtonUnder(PointX(lParam) - x, PointY(lParam) - y);
    if (!b) return 0;
    b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuRepair::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    DescPopup* popup = Popup();
    ItemBag* bag = Bag();
    if (!appraisal) {
        for (const WornCell& c : kWorn) {
            if (rx < c.x || rx > c.x + kWornBox || ry < c.y || ry > c.y + kWornBox) continue;
            if (popup) {
                popup->SetAnchor(y + c.y + 40, y + c.y + 40, x + c.x + 20, 1);
                popup->subject = nullptr;
                popup->slot = c.slot + 1;
            }
            if (bag && bag->HasItem(c.slot)) {
                if (popup) popup->subject = this;
                if (itemcells::DescRequestDue(bag->desc[c.slot], sizeof bag->desc[c.slot]))
                    SendFormatted("desc %d%c%c", c.slot - kWornBase, 13, 10);
                itemcells::PointAtItem();
            } else {
                if (popup) CopyText(GbkToDisplay(GetTextLine(c.tip_line)), popup->text, sizeof popup->text);
                itemcells::PointAtNothing();
            }
            return 1;
        }
    }
    const int tc = CellTop();
    if (rx >= kCellLeft && rx <= kCellRight && ry >= tc && ry < tc + kCellRows) {
        const int column = std::min((rx - kCellLeft) / kCellW, kColumns - 1), row = (ry - tc) / kCellH;
        const int s = page * kCells + column + kColumns * row;
        if (bag && bag->HasItem(s)) {
            if (popup) {
                popup->SetAnchor(y + tc + kCellH * row + 44, y + tc + kCellH * row + 6, x + kCellW * column + 20, 1);
                popup->subject = this;
                popup->slot = s + 1;
            }
            if (itemcells::DescRequestDue(bag->desc[s], sizeof bag->desc[s]))
                SendFormatted("desc %x#%c%c", unsigned(bag->GetId(s)), 13, 10);
            itemcells::PointAtItem();
        } else {
            itemcells::PointAtNothing();
        }
        return 1;
    }
    LeaveCursorUnlessBusy();
    const int first = appraisal ? 1 : 0;  // no repair-all button in appraisal mode
    return HoverButtons(buttons + first, kButtonCount - first, rx, ry, wParam, lParam) ? 1 : 0;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuRepair::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    const int ty = TabTop(), tc = CellTop();
    ItemBag* bag = Bag();
    if (!appraisal) DrawLabel(canvas, ox + 50, oy + 7, GbkToDisplay(GetTextLine(kTitleLine)), 0x000000);
    for (int i = 0; i < kPages; ++i) {
        const char* caption = itemcells::BagTabCaption(bag_kinds[i], i);
        if (!caption) continue;
        itemcells::DrawBagTab(canvas, tab_picture, ox + kTabLeft + kTabStep * i, oy + ty, i == page, caption);
    }
    if (selected >= 0 && selected < kCells)
        DrawPicture(canvas, select_frame, ox + kCellLeft + kCellW * (selected % kColumns),
                    oy + tc + kCellH * (selected / kColumns));
    else if (selected >= kCells && !appraisal) {
        const int wpos = selected - kCells;
        DrawPicture(canvas, select_frame, ox + (wpos < 4 ? kLeftColumn : kRightColumn),
                    oy + kWornTop + kWornStep * (wpos % 4));
    }
    if (!appraisal) {
        for (const WornCell& c : kWorn)
            if (bag && bag->HasItem(c.slot))
                if (TcbImage* icon = bag->GetIcon(c.slot)) DrawPicture(canvas, *icon, ox + c.x + 16, oy + c.y + 16);
        preview->DrawAt(canvas, ox + 122, oy + 158);
        repair_all_button->Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
    }
    for (int c = 0; bag && c < kCells; ++c) {
        const int s = page * kCells + c;
        if (!IsEquipment(bag, s)) continue;
        if (TcbImage* icon = bag->GetIcon(s))
            DrawPicture(canvas, *icon, ox + 34 + kCellW * (c % kColumns), oy + tc + kCellH * (c / kColumns) + 16);
    }
    char money[16];
    std::snprintf(money, sizeof money, "%d", g_roleAttr ? int(g_roleAttr->cash) : 0);
    DrawText(canvas, g_hudText.label, ox + 140 - 7 * int(std::strlen(money)) / 2, oy + tc + 154, money, 0x000000, 0);
    help_button->Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
    close_button->Draw(canvas, ox, oy, MenuButton::kAbsoluteAlpha);
    DrawPicture(canvas, appraisal ? judge_back : back, ox, oy);
    redraw = 0;
}
