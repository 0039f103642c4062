#include "windows/character/MixWindow.h"

#include "core/InputState.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "ui/GameScreen.h"
#include "ui/MenuButton.h"
#include "ui/ViewOrigin.h"
#include "windows/character/CraftCommon.h"
#include "windows/character/WindowParts.h"

using namespace winparts;

namespace {

constexpr int kIconOffset = 16;

ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

// The rate of the five-slot window for n items; -1 leaves it as it is.
int FiveSlotRate(int n) {
    switch (n) {
        case 2: return 20;
        case 3: return 30;
        case 4: return 50;
        case 5: return 90;
        default: return -1;
    }
}

}  // namespace

MixWindow::MixWindow(const Layout& l, int x, int y, int w, int h) : GameWindow(x, y, w, h), layout(l) {
    {
        PackScope own(l.pack);
        PackScope share("menu/share.dat");
        back.Load(l.background);
        SizeFromFrame(back, l.fallback_w, l.fallback_h);
        close_button = MakeButton(this, l.close_x, l.close_y, l.close_image, 0, l.close_tip, [this] { Show(false); });
        mix_button =
            MakeButton(this, l.mix_x, l.mix_y, "menu/share/share_button2.tca", l.mix_caption, 0, [this] { OnMix(); });
    }
    const bool five = l.kind == Kind::FiveSlot;
    buttons[0] = five ? mix_button.get() : close_button.get();
    buttons[1] = five ? close_button.get() : mix_button.get();
    if (!five) SetPos((kScreenW - this->w) / 2, (kScreenH - this->h) / 2);
    Open(0);
}

MixWindow::~MixWindow() { ForgetWindow(this, buttons, 2); }

int MixWindow::Open(int) {
    SetShownFlag(false);
    if (layout.kind == Kind::FiveSlot) {
        SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    } else {
        rate = 0;
        ClearSlots();
    }
    return 0;
}

void MixWindow::Show(bool flag) {
    GameWindow::Show(flag);
    dirty = 1;
    ClearSlots();
    if (layout.kind != Kind::Proficiency) rate = 0;
    if (layout.kind == Kind::FiveSlot) EnableMix(false);
}

void MixWindow::ClearSlots() {
    for (Slot& s : slots) s = Slot{};
}

int MixWindow::FilledCount() const {
    int n = 0;
    for (int i = 0; i < layout.slot_count; ++i)
        if (slots[i].item_id != 0) ++n;
    return n;
}

void MixWindow::EnableMix(bool on) {
    mix_button->state = on ? 1 : 0;
    mix_button->geom.dirty = 1;
}

void MixWindow::OnMix() {
    if (layout.kind == Kind::FiveSlot) {
        SendFormatted("mix5 %x# %x# %x# %x# %x#%c%c", uint32_t(slots[0].item_id), uint32_t(slots[1].item_id),
                      uint32_t(slots[2].item_id), uint32_t(slots[3].item_id), uint32_t(slots[4].item_id), 13, 10);
        rate = 0;
        EnableMix(false);
        ClearSlots();
        return;
    }
    if (slots[0].item_id == 0 || slots[1].item_id == 0) return;
    SendFormatted(layout.kind == Kind::Proficiency ? "mix3 XX# %x# %x#%c%c" : "mix2 XX# %x# %x#%c%c",
                  uint32_t(slots[0].item_id), uint32_t(slots[1].item_id), 13, 10);
    ClearSlots();
}

// ---- dropping items ----

void MixWindow::DropIntoPair(int rx, int ry) {
    GameCursor* cursor = Cursor();
    ItemBag* bag = Bag();
    const int row = layout.boxes[0].y;
    if (!cursor || !bag || cursor->mode != kCarryMode || ry < row || ry > row + layout.box_h) return;
    const int carried = bag->picked_slot;
    for (int i = 0; i < layout.slot_count; ++i) {
        const int left = layout.boxes[i].x;
        if (rx < left || rx > left + layout.box_w) continue;
        slots[i].bag_slot = carried;
        // A worn item's position is kept, but not its id: only bag items mix.
        if (carried >= 0 && carried < kBagSlots && bag->HasItem(carried)) slots[i].item_id = bag->GetId(carried);
    }
    cursor->SetMode(0);
}

bool MixWindow::DropIntoFive(int rx, int ry) {
    GameCursor* cursor = Cursor();
    ItemBag* bag = Bag();
    if (!cursor || !bag) return true;
    int first_pos = -1, first_icon = 0;
    for (int i = 0; i < layout.slot_count; ++i)
        if (slots[i].item_id != 0) {
            first_pos = slots[i].bag_slot;
            first_icon = bag->GetIconId(first_pos);
            break;
        }
    if (cursor->mode != kCarryMode) return true;
    const int carried = bag->picked_slot;
    bool dropped = false;
    for (int i = 0; i < layout.slot_count; ++i) {
        const SlotBox& b = layout.boxes[i];
        if (rx < b.x || rx > b.x + layout.box_w || ry < b.y || ry > b.y + layout.box_h) continue;
        // The same bag position twice, or an item of another kind than the
        // first, is refused without a word.
        if (first_pos >= 0 && carried == first_pos) return false;
        if (first_icon != 0 && bag->GetIconId(carried) != first_icon) return false;
        slots[i].bag_slot = carried;
        if (carried >= 0 && carried < kBagSlots && bag->HasItem(carried)) slots[i].item_id = bag->GetId(carried);
        dropped = true;
    }
    if (dropped) cursor->SetMode(0);
    return true;
}

void MixWindow::UpdateRate() {
    const bool both = slots[0].item_id != 0 && slots[1].item_id != 0;
    switch (layout.kind) {
        case Kind::Proficiency:
            if (both)
                SendFormatted("mix3 ? XX# %x# %x#%c%c", uint32_t(slots[0].item_id), uint32_t(slots[1].item_id), 13, 10);
            else
                rate = 0;
            break;
        case Kind::TwoSlot: rate = both ? 100 : 0; break;
        case Kind::FiveSlot:
            if (const int r = FiveSlotRate(FilledCount()); r >= 0) rate = r;
            EnableMix(rate > 0);
            break;
    }
}

// ---- input ----

int MixWindow::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, 2, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    if (layout.kind == Kind::FiveSlot) {
        if (!DropIntoFive(rx, ry)) return 0;
    } else {
        DropIntoPair(rx, ry);
    }
    UpdateRate();
    g_dragWindow = this;
    return 1;
}

int MixWindow::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (layout.kind != Kind::FiveSlot) return 1;
    if (MenuButton* b = ButtonAt(buttons, 2, PointX(lParam) - x, PointY(lParam) - y)) b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MixWindow::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (layout.kind == Kind::FiveSlot) {
        LeaveCursorUnlessBusy();
        HoverButtons(buttons, 2, rx, ry, wParam, lParam);
    } else if (!HoverButtons(buttons, 2, rx, ry, wParam, lParam)) {
        LeaveCursorUnlessBusy();
    }
    return 1;
}

int MixWindow::OnRButtonDown(WPARAM, LPARAM) {
    Show(false);
    return 1;
}

int MixWindow::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back) ----

void MixWindow::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawTexts(canvas, ox, oy);
    DrawButtons(canvas, buttons, 2, ox, oy);
    if (ItemBag* bag = Bag())
        for (int i = 0; i < layout.slot_count; ++i) {
            const Slot& s = slots[i];
            if (TcbImage* icon = craft::PlacedIcon(bag, s.item_id))
                DrawPicture(canvas, *icon, ox + layout.boxes[i].x + kIconOffset, oy + layout.boxes[i].y + kIconOffset);
        }
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
