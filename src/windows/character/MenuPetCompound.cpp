#include "windows/character/MenuPetCompound.h"

#include <algorithm>
#include <cstdio>

#include "core/Audio.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "engine/WFile.h"
#include "engine/WPixel.h"
#include "scene/GameCursor.h"
#include "scene/HudCommon.h"
#include "scene/ItemBag.h"
#include "scene/WinGame.h"
#include "ui/DescPopup.h"
#include "ui/GameScreen.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/ScrollBar.h"
#include "ui/TextDraw.h"
#include "ui/UiCursor.h"
#include "windows/GameWindows.h"
#include "windows/character/PetBook.h"

namespace {

constexpr char kPack[] = "menu/petcompound.dat";
constexpr int kCursorCarry = 16;  // the cursor carries a bag item
// The tab strip, window-relative, edges excluded.
constexpr int kTabLeft = 50, kTabRight = 150, kTabTop = 10, kTabBottom = 22;
constexpr int kFirstTabEnd = 102, kSecondTabStart = 104;
// The open tab is marked: its caption light on a dark ground under the whole
// tab (from the caption's left to the tab's end), the closed one dark on the plate.
constexpr int kTabCaptionX[2] = {42, 100};
constexpr int kTabMarkRight[2] = {kFirstTabEnd, kTabRight};
constexpr int kTabMarkTop = 8, kTabMarkH = 16;
constexpr uint32_t kTabMarkColour = 0x5A4A2A, kOpenTabText = 0xFFFFFF, kClosedTabText = 0x000000;
constexpr int kItemIconX = 145, kItemIconY = 87;

int PointX(LPARAM lParam) { return int(int16_t(uint32_t(lParam) & 0xFFFF)); }
int PointY(LPARAM lParam) { return int(int16_t((uint32_t(lParam) >> 16) & 0xFFFF)); }

uint32_t FlagColour(const PetRecord* pet) {
    return pet && pet->flag == 1 ? MenuPetCompound::kBlue : MenuPetCompound::kBlack;
}

bool InTabStrip(int dx, int dy) { return dx > kTabLeft && dx < kTabRight && dy > kTabTop && dy < kTabBottom; }

}  // namespace

MenuPetCompound::MenuPetCompound(HINSTANCE, int px, int py, int pw, int ph) : GameWindow(px, py, pw, ph) {
    const bool opened = WFile::OpenDataFile(kPack);
    const bool shareOpened = WFile::OpenDataFile(kSharePack);
    compound_back.Load("menu/petcompound/compoundback.tcb");
    if (proficiency_back.Load("menu/petcompound/proficiencyback.tcb") == 0) {
        w = proficiency_back.w;
        h = proficiency_back.h;
    }
    SetPos((kScreenW - w) / 2, (kScreenH - h) / 2);
    for (int t = 0; t < 2; ++t)
        if (tab_mark[t].Create(kTabMarkRight[t] - kTabCaptionX[t] + 4, kTabMarkH))
            tab_mark[t].Clear(RgbToPixel(kTabMarkColour));
    const auto make = [this](int bx, int by, const char* picture, const char* caption, void (MenuPetCompound::*fn)()) {
        auto b = std::make_unique<MenuButton>(this, bx, by, 0, 0, caption);
        b->LoadImage(picture);
        b->on_click = [this, fn] { (this->*fn)(); };
        return b;
    };
    fuse = make(11, 115, "menu/share/share_button2.tca", GetTextLine(353), &MenuPetCompound::OnPetCompoundFuse);
    cancel =
        make(11 + 47, 115, "menu/share/share_button2.tca", GetTextLine(380), &MenuPetCompound::OnPetCompoundCancel);
    // Each list is wide enough for a pet's name, its two arrows just right of it.
    const int listX[2] = {22, 105};
    const int arrowX[2] = {listX[0] + kListW + 2, listX[1] + kListW + 2};
    up1 = make(arrowX[0], 65, "menu/petcompound/upbutton.tca", nullptr, &MenuPetCompound::OnPetCompoundScrollUp1);
    down1 = make(arrowX[0], 89, "menu/petcompound/downbutton.tca", nullptr, &MenuPetCompound::OnPetCompoundScrollDown1);
    up2 = make(arrowX[1], 65, "menu/petcompound/upbutton.tca", nullptr, &MenuPetCompound::OnPetCompoundScrollUp2);
    down2 = make(arrowX[1], 89, "menu/petcompound/downbutton.tca", nullptr, &MenuPetCompound::OnPetCompoundScrollDown2);
    MenuButton* order[kButtons] = {cancel.get(), fuse.get(), up1.get(), down1.get(), up2.get(), down2.get()};
    for (int i = 0; i < kButtons; ++i) buttons[i] = order[i];
    for (int l = 0; l < 2; ++l) {
        lists[l] = std::make_unique<ListCtrl>(this, listX[l], 66, kListW, 45);
        lists[l]->SetVisibleRows(kShownRows);
        lists[l]->text_color = kBlack;
    }
    const MenuButton* arrows[2][2] = {{up1.get(), down1.get()}, {up2.get(), down2.get()}};
    for (int l = 0; l < 2; ++l)
        bars[l] = MakeTrackBar(this, arrows[l][0]->geom, arrows[l][1]->geom, kShownRows, [this, l](int first) {
            ShowRowsFrom(l, first);
            Recolour(l);
        });
    lists[0]->on_event.Set([this](int event, int row) { OnPetCompoundPickFirst(event, row); });
    lists[1]->on_event.Set([this](int event, int row) { OnPetCompoundPickSecond(event, row); });
    if (shareOpened) WFile::CloseDataFile(kSharePack);
    if (opened) WFile::CloseDataFile(kPack);
    Open(0);
}

MenuPetCompound::~MenuPetCompound() {
    for (MenuButton* b : buttons)
        if (b && g_hoverButton == b) g_hoverButton = nullptr;
    if (g_dragWindow == this) g_dragWindow = nullptr;
}

int MenuPetCompound::Open(int) {
    SetShownFlag(false);
    page = 0;
    choice[0] = choice[1] = 0;
    choice_row[0] = choice_row[1] = -1;
    item_id = 0;
    item_placed = 0;
    list_pos[0] = list_pos[1] = 0;
    SetFuseEnabled(false);
    return 1;
}

void MenuPetCompound::Show(bool flag) {
    if (flag) {
        page = 0;
        item_id = 0;
        item_placed = 0;
        ClearLists();
        FillLists();
    } else {
        ClearLists();
    }
    GameWindow::Show(flag);
}

int MenuPetCompound::OnKeyDown(int, LPARAM) { return 1; }
int MenuPetCompound::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    for (auto& bar : bars)
        if (bar->dragging) bar->OnLButtonUp(wParam, lParam);
    return 1;
}

bool MenuPetCompound::FuseEnabled() const { return fuse->state != StateButton::kDisabled; }

void MenuPetCompound::SetFuseEnabled(bool on) {
    fuse->state = on ? StateButton::kNormal : StateButton::kDisabled;
    fuse->geom.dirty = 1;
}

void MenuPetCompound::UpdateFuse() { SetFuseEnabled(page == 0 ? (choice[0] != 0 && item_placed) : TwoPetsPicked()); }

void MenuPetCompound::ClearLists() {
    for (auto& l : lists) l->Clear();
}

void MenuPetCompound::FillLists() {
    choice[0] = choice[1] = 0;
    choice_row[0] = choice_row[1] = -1;
    item_id = 0;
    list_pos[0] = list_pos[1] = 0;
    for (auto& l : lists) l->selected_row = -1;
    SetFuseEnabled(false);
    if (!HavePetBook()) return;
    const int count = OwnPetCount();
    for (int j = 0; j < count && j < kShownRows; ++j) {
        const PetRecord* pet = OwnPet(j);
        for (auto& l : lists) {
            l->InsertRow(pet->name.c_str(), j);
            l->SetRowColor(j, FlagColour(pet));
        }
    }
    for (int j = 0; j < count && j < kNameCopies; ++j) {
        names[j].id = OwnPet(j)->id;
        names[j].name = OwnPet(j)->name;
    }
    FitBars();
}

void MenuPetCompound::FitBars() {
    const int count = std::min(HavePetBook() ? OwnPetCount() : 0, int(kNameCopies));
    for (int l = 0; l < 2; ++l) {
        const int first = list_pos[l];
        bars[l]->SetLineCount(std::max(count - kShownRows + 1, 0));
        bars[l]->SetLine(first);
    }
}

bool MenuPetCompound::TwoPetsPicked() const { return choice[0] != 0 && choice[1] != 0 && choice[0] != choice[1]; }

void MenuPetCompound::Recolour(int list) {
    ListCtrl& l = *lists[list];
    const uint32_t own = choice[list], other = choice[1 - list];
    // The rows were rebuilt (a scroll, a pet record): the pick is marked where its pet now shows.
    l.selected_row = -1;
    for (int r = 0; r < kShownRows && r < l.row_count; ++r) {
        const int n = list_pos[list] + r;
        const uint32_t id = n < kNameCopies ? names[n].id : 0;
        l.SetRowColor(r, other != 0 && id == other ? kGrey : FlagColour(OwnPet(n)));
        if (own != 0 && id == own) l.selected_row = r;
    }
}

void MenuPetCompound::FollowChoices() {
    for (int l = 0; l < 2; ++l) {
        choice_row[l] = -1;
        for (int n = 0; n < kNameCopies && choice[l] != 0 && choice_row[l] < 0; ++n)
            if (names[n].id == choice[l]) choice_row[l] = n;
        if (choice_row[l] < 0) choice[l] = 0;  // the pet went
    }
    Recolour(0);
    Recolour(1);
    UpdateFuse();
}

void MenuPetCompound::Pick(int list, int event, int row) {
    const int other = 1 - list;
    // A click beside the rows reports no row: it picks nothing (after a scroll
    // row -1 plus the position would name another pet).
    choice_row[list] = row < 0 ? -1 : row + list_pos[list];
    const int index = choice_row[list];
    if (event == 0 && HavePetBook() && index >= 0 && index < OwnPetCount()) {
        choice[list] = OwnPet(index)->id;
        UpdateFuse();
    }
    // The other list shows the pet just picked in grey: it cannot be picked twice.
    Recolour(other);
}

void MenuPetCompound::OnPetCompoundPickFirst(int event, int row) { Pick(0, event, row); }
void MenuPetCompound::OnPetCompoundPickSecond(int event, int row) { Pick(1, event, row); }

void MenuPetCompound::ResetForPage() {
    SetFuseEnabled(false);
    if (page == 0) {
        choice[0] = choice[1] = 0;
        choice_row[0] = choice_row[1] = -1;
        // Both lists go back to the first pets, their rows' names with them: a
        // row that kept a later pet's name would pick the first pets by place.
        for (int list = 0; list < 2; ++list) {
            bars[list]->SetLine(0);
            ShowRowsFrom(list, 0);
            ListCtrl& l = *lists[list];
            l.selected_row = -1;
            Recolour(list);
        }
    }
    UpdateFuse();
}

void MenuPetCompound::OnPetCompoundFuse() {
    if (page == 0) {
        SendPetLine("pet %x# fuse %x#\r\n", choice[0], uint32_t(item_id));
        item_placed = 0;
    } else if (TwoPetsPicked()) {
        SendPetLine("pet %x# fuse %x#\r\n", choice[0], choice[1]);
    }
    Show(false);
}

void MenuPetCompound::OnPetCompoundCancel() {
    item_placed = 0;
    Show(false);
}

void MenuPetCompound::ShowRowsFrom(int list, int first) {
    list_pos[list] = first;
    ListCtrl& l = *lists[list];
    l.Clear();
    const int count = std::min(HavePetBook() ? OwnPetCount() : 0, int(kNameCopies));
    for (int r = 0; r < kShownRows && first + r < count; ++r) l.InsertRow(names[first + r].name.c_str(), r);
}

// The arrows move their list's bar a line; the bar shows the rows.
void MenuPetCompound::ScrollUp(int list) { bars[list]->ScrollLines(-1); }

void MenuPetCompound::ScrollDown(int list) { bars[list]->ScrollLines(1); }

void MenuPetCompound::UpdatePetRow(int operation, int n) {
    if (!HavePetBook() || n < 0 || n >= kNameCopies) return;
    const PetRecord* pet = OwnPet(n);
    switch (operation) {
        case kRowChanged:
            if (!pet) return;
            for (int l = 0; l < 2; ++l) {
                const int r = n - list_pos[l];
                if (r >= 0 && r < kShownRows) lists[l]->InsertRow(pet->name.c_str(), r);
            }
            // The later copies move down with their pets, as the sheet's do.
            std::move_backward(names + n, names + kNameCopies - 1, names + kNameCopies);
            names[n].id = pet->id;
            names[n].name = pet->name;
            break;
        case kRowRenamed:
            if (!pet) return;
            for (int l = 0; l < 2; ++l) {
                const int r = n - list_pos[l];
                if (r >= 0 && r < kShownRows) lists[l]->SetCell(pet->name.c_str(), r, 0);
            }
            names[n].name = pet->name;
            break;
        case kRowRemoved: {
            for (int l = 0; l < 2; ++l) {
                const int r = n - list_pos[l];
                if (r >= 0 && r < kShownRows) lists[l]->DeleteRow(r);
            }
            // The copies after the removed pet move up; the count is the one left.
            const int count = OwnPetCount();
            for (int j = n; j < count && j + 1 < kNameCopies; ++j) names[j] = names[j + 1];
            if (count < kNameCopies) names[count] = NameCopy{};
            break;
        }
        default: break;
    }
    FitBars();
    // The picks and their grey marks follow their pets' ids.
    FollowChoices();
}

MenuButton* MenuPetCompound::ButtonAt(int px, int py) const {
    for (MenuButton* b : buttons)
        if (b->HitTest(px, py)) return b;
    return nullptr;
}

int MenuPetCompound::RowAt(const ListCtrl& l, int px, int py) const {
    const int lx = x + l.geom.x, ly = y + l.geom.y;
    if (px < lx || px > lx + l.geom.w || py < ly || py > ly + l.geom.h || l.row_height <= 0) return -1;
    const int offset = py - ly - l.top_margin;
    const int row = offset < 0 ? -1 : offset / l.row_height + l.first_row;
    return row >= 0 && row < l.row_count ? row : -1;
}

int MenuPetCompound::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam), py = PointY(lParam);
    const int dx = px - x, dy = py - y;
    if (MenuButton* b = ButtonAt(dx, dy)) {
        PlaySoundById(StateButton::kClickSound);
        if (b->on_click) b->OnLButtonDown(wParam, lParam);
        return 1;
    }
    for (int l = 0; l <= page && l < 2; ++l)
        if (bars[l]->OnLButtonDown(wParam, lParam)) return 1;
    if (page == 1)
        for (auto& l : lists) {
            const int r = RowAt(*l, px, py);
            if (r >= 0 && l->GetRowColor(r) == kGrey) return 1;
        }
    if (lists[0]->ClickAt(wParam, lParam)) return 1;
    if (InTabStrip(dx, dy)) {
        if (dx < kFirstTabEnd) page = 0;
        if (dx > kSecondTabStart) page = 1;
        ResetForPage();
        return 1;
    }
    if (page == 0) {
        GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
        ItemBag* bag = g_game ? g_game->item_bag.get() : nullptr;
        if (cursor && cursor->mode == kCursorCarry && bag) {
            const int slot = bag->picked_slot;
            // Only a real item is placed: an empty or stray slot would name no object.
            if (bag->GetId(slot) > 0) {
                item_id = bag->GetId(slot);
                item_icon = bag->GetIcon(slot);
                item_placed = 1;
                UpdateFuse();
            }
            cursor->LeaveMode();
        }
    } else if (lists[1]->ClickAt(wParam, lParam)) {
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuPetCompound::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(PointX(lParam) - x, PointY(lParam) - y)) return 1;
    item_placed = 0;
    Show(false);
    return 1;
}

int MenuPetCompound::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int dx = PointX(lParam) - x, dy = PointY(lParam) - y;
    // A thumb being dragged follows the pointer.
    for (auto& bar : bars)
        if (bar->dragging) {
            bar->OnMouseMove(wParam, lParam);
            return 1;
        }
    if (MenuButton* b = ButtonAt(dx, dy)) {
        b->Hover(wParam, lParam);
        return 1;
    }
    if (InTabStrip(dx, dy)) {
        if (DescPopup* popup = g_game ? g_game->desc_popup.get() : nullptr) {
            popup->text[0] = '\0';
            const int line = dx < kFirstTabEnd ? 1579 : (dx > kSecondTabStart ? 1580 : 0);
            if (line) std::snprintf(popup->text, sizeof popup->text, "%s", GetTextLine(line));
        }
        return 1;
    }
    GameCursor* cursor = g_game ? g_game->cursor.get() : nullptr;
    if (cursor && !IsBusyCursorMode(cursor->CursorMode())) cursor->LeaveMode();
    return 1;
}

void MenuPetCompound::Draw(WCanvas* canvas) {
    if (!canvas) return;
    for (int i = 0; i < 4; ++i) buttons[i]->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
    lists[0]->Render(canvas, 0, 255);
    bars[0]->Draw(canvas);
    if (g_hudText.wrapped)
        for (int t = 0; t < 2; ++t)
            DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x + kTabCaptionX[t], y + 10,
                            GetTextLine(363 + t), page == t ? kOpenTabText : kClosedTabText, 0, 0);
    if (page == 0 || page == 1) {
        const WBitmap& mark = tab_mark[page];
        if (mark.IsValid()) {
            canvas->SetPos(x + kTabCaptionX[page] - 4, y + kTabMarkTop);
            canvas->Draw(mark, 0);
        }
    }
    if (page == 0) {
        if (item_placed && item_icon) DrawHudPicture(canvas, *item_icon, x + kItemIconX, y + kItemIconY);
        DrawHudPicture(canvas, proficiency_back, x, y);
    } else {
        buttons[4]->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
        buttons[5]->Draw(canvas, x, y, MenuButton::kAbsoluteAlpha);
        lists[1]->Render(canvas, 0, 255);
        bars[1]->Draw(canvas);
        DrawHudPicture(canvas, compound_back, x, y, 255);
    }
    redraw = 0;
}
