#include "windows/character/MenuMake.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/Charset.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "net/SendLine.h"
#include "platform/Clock.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/character/CraftCommon.h"
#include "windows/character/ProductTable.h"

namespace {

constexpr char kPack[] = "menu/make.dat";
constexpr char kCompoundPack[] = "menu/compoundwnd.dat";
constexpr uint32_t kTextColour = 0x000000;
constexpr int kCarryMode = 16;
constexpr int kMakeCaptionLine = 71, kMakeAllCaptionLine = 72, kMaterialsLine = 252, kSlotsLine = 253, kRateLine = 255;

using craft::Bag;
using craft::Line;
using craft::PointX;
using craft::PointY;

uint32_t SlotHex(const MenuMake::Slot& s) { return uint32_t(s.item_id); }

}  // namespace

MenuMake::MenuMake(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    const bool compoundOpened = WFile::OpenDataFile(kCompoundPack);
    if (back.Load("menu/make/back.tcb") == 0) {
        w = back.w;
        h = back.h;
    }
    auto button = [this](int bx, int by, const char* image, const char* caption, std::function<void()> click) {
        return craft::MakeButton(this, bx, by, image, caption, std::move(click));
    };
    make_button = button(152, 377, "menu/share/share_button.tca", Line(kMakeCaptionLine), [this] { SendMake(count); });
    make_all_button =
        button(58, 377, "menu/share/sharebutton.tca", Line(kMakeAllCaptionLine), [this] { SendMake(max); });
    close_button = button(201, 7, "menu/share/close.tca", nullptr, [this] { Show(false); });
    help_button = button(17, 7, "menu/share/help.tca", nullptr, nullptr);
    less_button = button(95, 359, "menu/compoundwnd/left.tca", nullptr, [this] {
        if (--count < 0) count = max;
        redraw = 1;
    });
    more_button = button(152, 359, "menu/compoundwnd/right.tca", nullptr, [this] {
        if (++count > max) count = max;
        redraw = 1;
    });
    MenuButton* order[kButtons] = {make_button.get(),     close_button.get(), help_button.get(),
                                   make_all_button.get(), less_button.get(),  more_button.get()};
    std::copy(order, order + kButtons, buttons);
    scroll_bar = std::make_unique<ScrollBar>(this, 212, 37, 9, 90, "menu/share/scroll.tca", ScrollBar::kStyleVertical);
    Open(0);
    if (compoundOpened) WFile::CloseDataFile(kCompoundPack);
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
}

MenuMake::~MenuMake() {
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuMake::Open(int) {
    SetPos(20, (550 - h) / 2);
    SetShownFlag(false);
    Reset();
    rate = rate_b = count = max = 0;
    product_name[0] = 0;
    return 1;
}

void MenuMake::Reset() {
    for (Row& r : rows) r = Row{};
    row_count = 0;
    for (Slot& s : slots) s = Slot{};
    recipe_id = 0;
    redraw = 1;
}

void MenuMake::SetRowName(int row, const char* text) {
    if (row >= 0 && row < kRows && text) CopyField(rows[row].name, sizeof rows[row].name, text);
}
void MenuMake::SetRowNeed(int row, int need) {
    if (row >= 0 && row < kRows) rows[row].need = need;
}
void MenuMake::SetRowPicture(int row, int picture) {
    if (row >= 0 && row < kRows) rows[row].picture = picture;
}
void MenuMake::SetRowDesc(int row, const char* text) {
    if (row >= 0 && row < kRows && text) CopyField(rows[row].desc, sizeof rows[row].desc, text);
}
void MenuMake::SetProductName(const char* text) {
    if (text) CopyField(product_name, sizeof product_name, text);
}

void MenuMake::Show(bool flag) {
    GameWindow::Show(flag);
    if (flag) {
        char line[48];
        std::snprintf(line, sizeof line, "pf4 ? %d 0# 0# 0#\r\n", recipe_id);
        Send(line);
        count = kStartCount;
    } else {
        Reset();
    }
}

void MenuMake::OnProductMessage(RecordView rec) {
    switch (rec.U8(2)) {
        case 9:
            rate = rec.U8(7);
            rate_b = rec.U8(8);
            redraw = 1;
            break;
        case 11:
            for (int l = 0; l < row_count && l < kRows; ++l)
                if (rows[l].id == rec.U16(3)) {
                    CopyField(rows[l].desc, sizeof rows[l].desc, rec.Text(5));
                    break;
                }
            break;
        default: break;
    }
}

void MenuMake::Send(const char* text) { craft::Send(send_line, text); }

void MenuMake::SendQuery() {
    char line[96];
    std::snprintf(line, sizeof line, "pf4 ? %d %x# %x# %x#\r\n", recipe_id, SlotHex(slots[0]), SlotHex(slots[1]),
                  SlotHex(slots[2]));
    Send(line);
}

void MenuMake::SendMake(int number) {
    char line[96];
    std::snprintf(line, sizeof line, "pf4 %d %d %d %x# %x# %x#\r\n", recipe_id, number, gender_flag, SlotHex(slots[0]),
                  SlotHex(slots[1]), SlotHex(slots[2]));
    Send(line);
}

void MenuMake::ClearSlot(int j) {
    slots[j].item_id = 0;
    slots[j].icon = 0;
    slots[j].name[0] = 0;
    for (Slot& s : slots) s.desc[0] = 0;  // the descriptions go all together
    redraw = 1;
}

void MenuMake::OnItemRemoved(int32_t itemId) {
    if (itemId <= 0) return;
    for (int j = 0; j < kSlots; ++j)
        if (slots[j].item_id == itemId) {
            ClearSlot(j);
            SendQuery();
            return;
        }
}

int MenuMake::CountMakeable() const {
    int limit = kNoLimit;
    const ItemBag* bag = Bag();
    for (int l = 0; l < row_count && l < kRows; ++l) {
        if (rows[l].need <= 0) continue;  // a broken need limits nothing
        const int have = bag ? bag->CountByIcon(rows[l].picture) : 0;
        if (have / rows[l].need < limit) limit = have / rows[l].need;
    }
    return limit;
}

int MenuMake::SlotAt(int px, int py) {
    for (int j = 0; j < kSlots; ++j)
        if (px >= 20 + 82 * j && px <= 54 + 82 * j && py >= 289 && py <= 323) return j;
    return -1;
}

int MenuMake::RowAt(int px, int py) const {
    for (int l = 0; l < row_count && l < kRows; ++l) {
        const int c = l % 3, r = l / 3;
        if (px >= 20 + 82 * c && px <= 54 + 82 * c && py >= 165 + 41 * r && py <= 199 + 41 * r) return l;
    }
    return -1;
}

void MenuMake::Draw(WCanvas* canvas) {
    if (!canvas) return;
    max = kNoLimit;
    scroll_bar->Render(canvas, 0, 255);
    for (MenuButton* b : buttons) b->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    if (make_button->state == StateButton::kDisabled) {
        make_button->state = StateButton::kNormal;
        make_button->geom.dirty = 1;
    }
    WFont* wrapped = g_hudText.wrapped;
    WFont* label = g_hudText.label;
    if (wrapped && product_name[0])
        DrawWrappedText(canvas, wrapped, wrapped, x + 100 - 3 * int(std::strlen(product_name)), y + 11, product_name,
                        0xFFFFFF, 0, 0);
    if (wrapped) {
        DrawWrappedText(canvas, wrapped, wrapped, x + 70, y + 141, Line(kMaterialsLine), kTextColour, 0, 0);
        DrawWrappedText(canvas, wrapped, wrapped, x + 70, y + 253, Line(kSlotsLine), kTextColour, 0, 0);
    }
    const ItemBag* bag = Bag();
    for (int l = 0; l < row_count && l < kRows; ++l) {
        const Row& row = rows[l];
        craft::DrawItemIcon(canvas, row.picture, x + 37 + 82 * (l % 3), y + 182 + 41 * (l / 3));
        const int have = bag ? bag->CountByIcon(row.picture) : 0;
        char text[kNameSize + 32];
        std::snprintf(text, sizeof text, "%s (%d/%d)", row.name, have, row.need);
        if (label) DrawText(canvas, label, x + 20, y + 35 + 14 * l, text, kTextColour, 0);
        if (row.need > 0 && have / row.need < max) max = have / row.need;
        if (have < row.need) {
            make_button->state = StateButton::kDisabled;
            make_button->geom.dirty = 1;
        }
    }
    for (int j = 0; j < kSlots; ++j)
        if (slots[j].item_id != 0) craft::DrawItemIcon(canvas, slots[j].icon, x + 37 + 82 * j, y + 306);
    if (label) {
        char text[160];
        std::snprintf(text, sizeof text, "%s:    %d %%", Line(kRateLine), rate);
        DrawText(canvas, label, x + 14, y + 340, text, kTextColour, 0);
        if (count > max) count = max;
        std::snprintf(text, sizeof text, "%d", count);
        DrawText(canvas, label, x + 121, y + 359, text, kTextColour, 0);
        DrawText(canvas, label, x + 25, y + 359, "number:", kTextColour, 0);
    } else if (count > max) {
        count = max;
    }
    if (back.HasPicture()) {
        canvas->SetPos(x, y);
        canvas->Draw(back.sprite, 0);
    }
    redraw = 0;
}

MenuButton* MenuMake::ButtonAt(LPARAM lParam) const {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (MenuButton* b : buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuMake::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    if (scroll_bar->OnLButtonDown(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(lParam)) return b->Press(wParam, lParam);
    const int j = SlotAt(PointX(lParam) - x, PointY(lParam) - y);
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    ItemBag* bag = Bag();
    if (j >= 0 && cursor && cursor->CursorMode() == kCarryMode && bag) {
        const int carried = bag->picked_slot;
        if (bag->GetKind(carried) != kAuxKind || !bag->HasItem(carried)) return 1;  // refused, the cursor keeps it
        const int32_t itemId = bag->GetId(carried);
        slots[j].item_id = itemId;
        slots[j].icon = bag->GetIconId(carried);
        CopyField(slots[j].name, sizeof slots[j].name, bag->GetName(carried));
        CopyField(slots[j].desc, sizeof slots[j].desc, bag->GetDesc(carried));
        for (int k = 0; k < kSlots; ++k) {
            if (k == j) continue;
            slots[k].desc[0] = 0;
            // A single item can sit in one slot only.
            if (bag->GetCount(carried) < 2 && slots[k].item_id == itemId) {
                slots[k].item_id = slots[k].icon = 0;
                slots[k].name[0] = 0;
            }
        }
        cursor->SetMode(0);
        redraw = 1;
        SendQuery();
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuMake::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    scroll_bar->OnLButtonUp(wParam, lParam);
    if (MenuButton* b = ButtonAt(lParam)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    return 0;
}

void MenuMake::ShowDesc(const char* text, int top, int centreX) {
    craft::ShowDesc(text, y + top, y + top, x + centreX);
}

int MenuMake::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int taken = scroll_bar->OnMouseMove(wParam, lParam);
    if (g_game && g_game->cursor && !IsBusyCursorMode(g_game->cursor->CursorMode())) g_game->cursor->LeaveMode();
    if (taken) return 1;
    if (MenuButton* b = ButtonAt(lParam)) {
        b->Hover(wParam, lParam);
        return 1;
    }
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    char line[48];
    if (const int l = RowAt(px, py); l >= 0) {
        const int c = l % 3, r = l / 3;
        if (rows[l].desc[0]) {
            ShowDesc(rows[l].desc, 199 + 41 * r, 20 + 82 * c);
        } else if (desc_requests.Due(kRowDescMs)) {
            std::snprintf(line, sizeof line, "desc product %d\r\n", rows[l].id);
            Send(line);
        }
        return 0;
    }
    const int j = SlotAt(px, py);
    if (j < 0 || slots[j].item_id == 0) return 0;
    if (slots[j].desc[0]) {
        ShowDesc(slots[j].desc, 323, 20 + 82 * j);
        return 0;
    }
    const ItemBag* bag = Bag();
    if (!bag) return 0;
    for (int s = 0; s < ItemBag::kBagSlots; ++s) {
        if (bag->GetId(s) != slots[j].item_id) continue;
        const char* desc = bag->GetDesc(s);
        if (!desc[0] || desc[0] == 'X') {
            if (desc_requests.Due(kSlotDescMs)) {
                std::snprintf(line, sizeof line, "desc %x#\r\n", uint32_t(slots[j].item_id));
                Send(line);
            }
        } else {
            CopyField(slots[j].desc, sizeof slots[j].desc, desc);  // shown on the next move
        }
        break;
    }
    return 0;
}

int MenuMake::OnRButtonDown(WPARAM, LPARAM lParam) {
    const int j = SlotAt(PointX(lParam) - x, PointY(lParam) - y);
    if (j >= 0) {
        ClearSlot(j);
        SendQuery();
    } else {
        Show(false);
    }
    return 1;
}
