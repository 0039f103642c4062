#include "windows/trade/MenuSell.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "net/BanFilter.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChosenRow.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/TextLayout.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/PetBook.h"
#include "windows/character/WindowParts.h"
#include "windows/social/MenuSysMsn.h"
#include "windows/trade/ItemCells.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/TradeParts.h"

using namespace winparts;
using namespace tradeparts;

uint8_t MenuSell::pet_rows_filled = 0;

namespace {

constexpr int kGridLeft = 13, kGridRight = 215, kGridTop = 54, kGridBottom = 188, kPitch = 34, kStep = 35;
constexpr int kColumns = 6;
constexpr int kSaleChannel = 8;
constexpr int kNameTooLongLine = 1936, kFourthPetLine = 2221;
constexpr char kNameTooLong[] = "名字不能超过20个字符！";

GameWindows* Slots() { return g_game ? g_game->windows : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

void SetNumber(EditBox& box, int value, bool emptyWhenZero) {
    char text[16] = {};
    if (!(emptyWhenZero && value == 0)) std::snprintf(text, sizeof text, "%d", value);
    box.SetText(text);
}

}  // namespace

MenuSell::MenuSell(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/sell.dat");
    PackScope share("menu/share.dat");
    items_back.Load("menu/sell/tradeitems.tcb");
    pets_back.Load("menu/sell/tradepet.tcb");
    select_box.Load("menu/share/selbox.tcb");
    SizeFromFrame(items_back, 230, 260);
    auto make = [this](int bx, int by, const char* image, int caption, int tip, void (MenuSell::*a)()) {
        auto b = MakeButton(this, bx, by, image, caption, tip,
                            a ? std::function<void()>([this, a] { (this->*a)(); }) : std::function<void()>());
        return b;
    };
    messages_button = make(150, 220, "menu/share/share_button2.tca", 391, 0, &MenuSell::OnSellMessages);
    close_stall_button = make(150, 291, "menu/share/share_button2.tca", 392, 0, &MenuSell::OnSellCloseStall);
    // The stall's help button shows its tip only.
    help_button = make(16, 8, "menu/share/help.tca", 0, 1484, nullptr);
    close_button = make(201, 8, "menu/share/close.tca", 0, 42, &MenuSell::OnSellClose);
    put_on_sale_button = make(16, 291, "menu/share/sharebutton.tca", 395, 0, &MenuSell::OnSellPutOnSale);
    take_off_button = make(65, 291, "menu/share/sharebutton.tca", 394, 0, &MenuSell::OnSellTakeOff);
    // The stall sells a slot's whole pile: its line carries no count, so the
    // count buttons have nothing to change and stay disabled.
    add_button = make(127, 224, "menu/sell/add.tca", 0, 0, nullptr);
    sub_button = make(84, 224, "menu/sell/sub.tca", 0, 0, nullptr);
    up_button = make(12, 79, "menu/sell/upbutton.tca", 0, 0, nullptr);
    down_button = make(12, 221, "menu/sell/downbutton.tca", 0, 0, nullptr);
    EnableButton(put_on_sale_button.get(), false);
    EnableButton(take_off_button.get(), false);
    EnableButton(add_button.get(), false);
    EnableButton(sub_button.get(), false);
    name_box = std::make_unique<EditBox>(this, 58, 10, 130, 18, 0);
    name_box->on_enter = [this](const char*) { OnSellNameEnter(); };
    price_box = std::make_unique<EditBox>(this, 90, 246, 80, 18, 0);
    price_box->SetNumeric(1);
    price_box->on_enter = [this](const char*) { OnSellPriceEnter(); };
    pet_list = std::make_unique<ListCtrl>(this, 25, 84, 88, 128);
    pet_list->SetShown(true);
    pet_list->on_event.Set([this](int e, int r) { OnPetList(e, r); });
    CopyText(GbkToDisplay(DisplayText("金")), currency_word);
    Open(0);
}

MenuSell::~MenuSell() {
    MenuButton* all[] = {messages_button.get(),    close_stall_button.get(), help_button.get(), close_button.get(),
                         put_on_sale_button.get(), take_off_button.get(),    add_button.get(),  sub_button.get(),
                         up_button.get(),          down_button.get()};
    ForgetWindow(this, all, kButtonCount);
    if (g_focusEdit == name_box.get() || g_focusEdit == price_box.get()) ClearEditFocus();
}

int MenuSell::Open(int) {
    SetShownFlag(false);
    SetPos(100, (600 - h) / 2);
    income = 0;
    name_box->SetText("");
    price_box->SetText("");
    for (Entry& e : entries) e = Entry{};
    for (PetRow& r : pet_rows) r = PetRow{};
    std::memset(pets_on_sale, 0, sizeof pets_on_sale);
    pets_on_sale_count = 0;
    selected = selected_pet = -1;
    page = 0;
    SelectPageButtons();
    FillPetRows();
    return 0;
}

void MenuSell::SelectPageButtons() {
    std::fill(std::begin(buttons), std::end(buttons), nullptr);
    if (page == 0) {
        MenuButton* list[] = {close_button.get(),    help_button.get(),       messages_button.get(),
                              add_button.get(),      sub_button.get(),        put_on_sale_button.get(),
                              take_off_button.get(), close_stall_button.get()};
        std::copy(std::begin(list), std::end(list), buttons);
        button_count = 8;
        price_box->SetPos(90, 246);
    } else {
        MenuButton* list[] = {close_button.get(), messages_button.get(),    up_button.get(),
                              down_button.get(),  put_on_sale_button.get(), take_off_button.get()};
        std::copy(std::begin(list), std::end(list), buttons);
        button_count = 6;
        price_box->SetPos(127, 155);
    }
}

void MenuSell::Show(bool flag) {
    if (!flag) {
        if (g_focusEdit == name_box.get()) ClearEditFocus();
        name_box->focused = 0;
        if (GameWindows* w = Slots(); w && w->item_wnd && w->item_wnd->IsShown()) w->item_wnd->Show(false);
        UnlockIdleSlots();
    } else if (!IsShown()) {
        if (GameWindows* w = Slots()) {
            if (!w->item_wnd) w->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
            w->item_wnd->Show(true);
        }
    }
    RefreshEntries();
    GameWindow::Show(flag);
    redraw = 1;
}

void MenuSell::UnlockIdleSlots() {
    ItemBag* bag = Bag();
    if (!bag) return;
    // An item on sale stays locked while the stall is open, shown or not: the
    // player must not use or move what a buyer may be paying for.
    const bool open = g_roleAttr && g_roleAttr->stall_open;
    for (int s = 0; s < ItemBag::kSlotCount; ++s)
        if (!(open && s < kEntries && entries[s].on_sale)) bag->SetLock(s, 1);
}

void MenuSell::RefreshEntries() {
    ItemBag* bag = Bag();
    if (!bag) return;
    for (int i = 0; i < kEntries; ++i) {
        // An entry belongs to the item it was made for: when that item leaves
        // the cell (a buyer took it) or another comes in, the entry starts
        // afresh, neither on sale nor chosen.
        const int32_t id = bag->HasItem(i) ? bag->GetId(i) : 0;
        if (entries[i].id != 0 && entries[i].id != id) {
            entries[i] = Entry{};
            if (selected == i) {
                selected = -1;
                EnableButton(put_on_sale_button.get(), false);
                EnableButton(take_off_button.get(), false);
                if (page == 0) price_box->SetText("");
            }
        }
        if (id == 0) continue;
        Entry& e = entries[i];
        e.id = bag->GetId(i);
        const int count = bag->GetCount(i);
        e.count = int16_t(count == 0 ? 1 : count);
        e.quality = uint8_t(bag->GetQuality(i));
        e.icon = bag->GetIcon(i);
        CopyText(bag->GetName(i) ? bag->GetName(i) : "", e.name);
    }
}

void MenuSell::FillPetRows() {
    pet_list->Clear();
    for (PetRow& r : pet_rows) r = PetRow{};
    if (!HavePetBook()) return;
    const int count = std::min(OwnPetCount(), int(kPetRows));
    for (int j = 0; j < count; ++j) {
        const PetRecord* p = OwnPet(j);
        if (!p) continue;
        pet_rows[j].id = int32_t(p->id);
        CopyText(p->name, pet_rows[j].name);
        // Each row in its pet's colour (black, or marked): the list's own
        // white would not read on the stall's light page. (AddRow answers the
        // count of rows, not the new row's place.)
        pet_list->AddRow(pet_rows[j].name);
        ColourPetRow(pet_list->GetRowCount() - 1);
    }
    pet_list->AlignColumn(2, 0);
}

void MenuSell::ResetStall() {
    CopyText(GbkToDisplay(DisplayText("金")), currency_word);
    selected = selected_pet = -1;
    page = 0;
    for (Entry& e : entries) e = Entry{};
    std::memset(pets_on_sale, 0, sizeof pets_on_sale);
    SelectPageButtons();
    RefreshEntries();
}

void MenuSell::ColourPetRow(int i) {
    if (i < 0 || i >= kPetRows) return;
    const PetRecord* p = OwnPet(i);
    uint32_t colour = 0x000000;
    if (p && p->flag == 1) colour = kMarkedColour;
    if (pet_rows[i].on_sale) colour = kOnSaleColour;
    pet_list->SetRowColor(i, colour);
}

void MenuSell::RemovePetRow(int n) {
    if (n < 0 || n >= kPetRows) return;
    pet_list->DeleteRow(n);
    // The sheet has already dropped the pet: its count is the new one.
    const int count = std::min(OwnPetCount(), int(kPetRows) - 1);
    for (int i = n; i < count; ++i) pet_rows[i] = pet_rows[i + 1];
    if (count >= n && count < kPetRows) pet_rows[count] = PetRow{};
    // The choice follows its pet: the sale buttons never act on the one that moved up.
    MoveChosen(selected_pet, ChosenAfterRemove(selected_pet, n));
    if (selected_pet >= count) selected_pet = -1;
    for (int i = 0; i < kPetRows && i < pet_list->GetRowCount(); ++i) ColourPetRow(i);
}

// ---------------------------------------------------------------- record

void MenuSell::OnStallMessage(RecordView r) {
    const int sub = r.I8(0);
    Person* hero = g_hero;
    switch (sub) {
        case 0: {
            if (r.U8(2) == 1) {
                ResetStall();
                name_box->SetText(GbkToDisplay("Shop"));
                if (!pet_rows_filled) {
                    FillPetRows();
                    pet_rows_filled = 1;
                }
            }
            if (r.U8(1) != 0) {
                EnableButton(close_stall_button.get(), true);
                if (g_roleAttr) g_roleAttr->stall_open = 1;
                if (hero) hero->shopflag = 1;
                Show(true);
            } else {
                if (g_roleAttr) g_roleAttr->stall_open = 0;  // first, so that hiding unlocks every slot
                Show(false);
                if (hero) hero->shopflag = 0;
                income = 0;
                pet_rows_filled = 0;
                pets_on_sale_count = 0;
            }
            break;
        }
        case -1: {
            char name[sizeof hero->shopname];
            CopyText(r.Text(1, 19), name);
            GbkToDisplayInPlace(name);
            if (hero) std::memcpy(hero->shopname, name, sizeof name);
            name_box->SetText(name);
            break;
        }
        case -2: {
            // A sale arrives whether or not the message log was opened yet.
            GameWindows* w = Slots();
            if (!w) break;
            if (!w->sys_msn) w->sys_msn = std::make_unique<MenuSysMsn>(nullptr, 0, 0, 0, 0);
            char text[512];
            CopyText(r.Text(1), text);
            GbkToDisplayInPlace(text);
            w->sys_msn->AddChannelLine(kSaleChannel, text);
            break;
        }
        case -3: {
            // Income saturates rather than wrapping into a negative figure.
            const int64_t sum = int64_t(income) + r.I32(1);
            income = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
            break;
        }
        default: {
            if (sub < 1 || sub > 95 || !r.Has(1, 4)) break;
            const int32_t price = r.I32(1);
            ItemBag* bag = Bag();
            const int slot = sub - 1;
            if (price == -1 || !bag || !bag->HasItem(slot)) break;
            LoadItemIcon(bag->GetIconId(slot));
            // Only the first bag page has entries; sales state of later slots is
            // kept by the bag's lock alone.
            for (Entry& e : entries) {
                if (e.id != bag->GetId(slot)) continue;
                e.price = price;
                const int count = bag->GetCount(slot);
                e.count = int16_t(count < 1 ? 1 : count);
                e.on_sale = 1;
            }
            break;
        }
    }
    redraw = 1;
}

// ---------------------------------------------------------------- buttons

void MenuSell::SetOnSaleButtons(bool onSale) {
    EnableButton(put_on_sale_button.get(), !onSale);
    EnableButton(take_off_button.get(), onSale);
}

int MenuSell::ReadPrice() const { return price_box->Number(); }

void MenuSell::OnSellPutOnSale() {
    const int price = ReadPrice();
    if (page == 0) {
        if (selected < 0 || selected >= kEntries) return;
        if (price < 1 || price > kMaxPrice) {
            Notice("The Price can not be 0 or too big");
            return;
        }
        Entry& e = entries[selected];
        e.price = int32_t(price);
        ClearEditFocus();
        SendFormatted("store + %x# %d %c%c", unsigned(e.id), e.price, 13, 10);
        if (ItemBag* bag = Bag()) bag->SetLock(selected, 0);
        SetOnSaleButtons(true);
        return;
    }
    if (selected_pet < 0 || selected_pet >= kPetRows) return;
    if (pets_on_sale_count >= kMaxPetsOnSale) {
        Notice(GetTextLine(kFourthPetLine));
        return;
    }
    if (price < 1 || price > kMaxPrice) {
        Notice("Pet Price is out of range");
        return;
    }
    PetRow& row = pet_rows[selected_pet];
    row.price = int32_t(price);
    ClearEditFocus();
    const int places = std::min(OwnPetCount(), int(kPetRows));
    for (int i = 0; i < places; ++i)
        if (pets_on_sale[i] == row.id) return;
    int place = -1;
    for (int i = 0; i < places && place < 0; ++i)
        if (pets_on_sale[i] == 0) place = i;
    // A pet that finds no place in the list is not put on sale: the count and
    // the list stay in step.
    if (place < 0) return;
    pets_on_sale[place] = row.id;
    SendFormatted("store + %x# %d %c%c", unsigned(row.id), row.price, 13, 10);
    row.on_sale = 1;
    pet_list->SetRowColor(selected_pet, kOnSaleColour);
    SetOnSaleButtons(true);
    ++pets_on_sale_count;
}

void MenuSell::OnSellTakeOff() {
    if (page == 1) {
        if (selected_pet < 0 || selected_pet >= kPetRows) return;
        PetRow& row = pet_rows[selected_pet];
        SendFormatted("store - %x#%c%c", unsigned(row.id), 13, 10);
        row.on_sale = 0;
        SetOnSaleButtons(false);
        for (int i = 0; i < kPetRows; ++i) {
            if (pets_on_sale[i] != row.id || row.id == 0) continue;
            for (int k = i; k + 1 < kPetRows; ++k) pets_on_sale[k] = pets_on_sale[k + 1];
            pets_on_sale[kPetRows - 1] = 0;
            break;
        }
        ColourPetRow(selected_pet);
        if (pets_on_sale_count > 0) --pets_on_sale_count;
        return;
    }
    if (selected < 0 || selected >= kEntries) return;
    Entry& e = entries[selected];
    ItemBag* bag = Bag();
    if (bag) bag->SetLock(selected, 1);
    e.on_sale = 0;
    e.price = 0;
    const int count = bag ? bag->GetCount(selected) : 0;
    e.count = int16_t(count == 0 ? 1 : count);
    SendFormatted("store - %x#%c%c", unsigned(bag ? bag->GetId(selected) : e.id), 13, 10);
    SetOnSaleButtons(false);
}

void MenuSell::OnSellMessages() {
    GameWindows* w = Slots();
    if (!w) return;
    if (!w->sys_msn) w->sys_msn = std::make_unique<MenuSysMsn>(nullptr, 0, 0, 0, 0);
    w->sys_msn->Show(true);
    w->sys_msn->SelectTab(MenuSysMsn::TabOfChannel(8));  // the page of the sale notices
}

void MenuSell::OnSellCloseStall() {
    SendFormatted("store close%c%c", 13, 10);
    Show(false);
}

void MenuSell::OnSellClose() { Show(false); }

void MenuSell::CommitName(const char* text, const char* tooLong) {
    if (std::strlen(text) > size_t(kStallNameMax)) {
        Notice(tooLong);
    } else {
        char name[kStallNameMax + 1];
        CopyText(text, name);
        if (g_game && g_game->ban_str_filter) g_game->ban_str_filter->Mask(name);
        SendFormatted("store name %s%c%c", name, 13, 10);
    }
    ClearEditFocus();
    name_box->focused = 0;
}

void MenuSell::OnSellNameEnter() { CommitName(name_box->text, GetTextLine(kNameTooLongLine)); }

void MenuSell::OnSellPriceEnter() {
    const int v = ReadPrice();
    ClearEditFocus();
    if (v <= 0) {
        Notice("Can not be 0!");
        return;
    }
    if (v > kMaxPrice) {  // a price past the range is refused, never cut or wrapped
        Notice("The Price can not be 0 or too big");
        return;
    }
    if (page == 0 && selected >= 0 && selected < kEntries) entries[selected].price = v;
    if (page == 1 && selected_pet >= 0 && selected_pet < kPetRows) pet_rows[selected_pet].price = v;
}

void MenuSell::OnPetList(int event, int row) {
    if (event == 1) return;
    if (row < 0 || row >= kPetRows) return;
    selected_pet = row;
    if (pet_rows[row].on_sale) {
        SetNumber(*price_box, pet_rows[row].price, false);
        SetOnSaleButtons(true);
    } else {
        price_box->SetText("");
        SetOnSaleButtons(false);
    }
}

int MenuSell::OnChar(int, LPARAM) { return 1; }

// ---------------------------------------------------------------- input

int MenuSell::CellAt(int px, int py) {
    if (px < kGridLeft || px > kGridRight || py < kGridTop || py > kGridBottom) return -1;
    const int c = (px - kGridLeft) / kPitch, r = (py - kGridTop) / kPitch;
    if (c >= kColumns) return -1;
    const int cell = c + kColumns * r;
    return cell < kEntries ? cell : -1;
}

int MenuSell::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (py >= 30 && py <= 46 && px >= 15 && px <= 135) {
        if (px >= 70 && px <= 77) return 0;
        page = px <= 69 ? 0 : 1;
        price_box->focused = 0;
        const int32_t price = page == 0 ? (selected >= 0 ? entries[selected].price : 0)
                                        : (selected_pet >= 0 ? pet_rows[selected_pet].price : 0);
        const bool any = page == 0 ? selected >= 0 : selected_pet >= 0;
        if (any)
            SetNumber(*price_box, price, false);
        else
            price_box->SetText("");
        SelectPageButtons();
        return 1;
    }
    if (page == 1 && pet_list->ClickAt(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(buttons, button_count, px, py)) {
        PlaySoundById(1000);
        b->Press(wParam, lParam);
        return 1;
    }
    // A cell pressed shows its item's price; a press elsewhere (the price box
    // itself among them) keeps the price being typed.
    if (page == 0) {
        if (const int cell = CellAt(px, py); cell >= 0) {
            RefreshEntries();
            ItemBag* bag = Bag();
            if (!bag || !bag->HasItem(cell)) return 0;
            selected = cell;
            SetOnSaleButtons(entries[selected].on_sale != 0);
            SetNumber(*price_box, entries[selected].price, true);
        }
    }
    if (name_box->focused) {
        const ControlGeom& g = name_box->geometry;
        const bool inColumn = px >= g.x && px <= g.x + g.w;
        const bool inRow = py >= g.y && py <= g.y + g.h;
        if (!inColumn && !inRow) {
            CommitName(name_box->text, DisplayText(kNameTooLong));
            return 1;
        }
    }
    EditBox* box = InsideBox(*price_box, px, py)  ? price_box.get()
                   : InsideBox(*name_box, px, py) ? name_box.get()
                                                  : nullptr;
    if (box) {
        ClearEditFocus();
        SetEditFocus(box, kEditKindBox);
        box->OnLButtonDown(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 1;
}

int MenuSell::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, button_count, PointX(lParam) - x, PointY(lParam) - y))
        b->OnLButtonUp(wParam, lParam);
    return 1;
}

int MenuSell::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (HoverButtons(buttons, button_count, px, py, wParam, lParam)) return 1;
    if (page == 1) {
        pet_list->OnMouseMove(wParam, lParam);
        return 1;
    }
    const int cell = CellAt(px, py);
    ItemBag* bag = Bag();
    if (cell < 0 || !bag || !bag->HasItem(cell)) return 1;
    const int c = cell % kColumns, r = cell / kColumns;
    if (DescPopup* popup = Popup()) {
        popup->subject = this;
        popup->slot = cell + 1;
        popup->SetAnchor(y + 84 + kStep * r, y + 84 + kPitch * r, x + 43 + kPitch * c, 1);
    }
    if (TakeDescRequest(bag->desc[cell], sizeof bag->desc[cell], PetSecondsNow()))
        SendFormatted("desc %x#%c%c", unsigned(bag->GetId(cell)), 13, 10);
    return 1;
}

int MenuSell::OnHover(int, int) { return 0; }

bool MenuSell::DescribeSlot(int slot, DescPopup::Description& out) {
    ItemBag* bag = Bag();
    if (slot < 1 || slot > kEntries || !bag || !bag->HasItem(slot - 1) || !DescReady(bag->GetDesc(slot - 1)))
        return false;
    out.text = bag->GetDesc(slot - 1);
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

int MenuSell::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (ButtonAt(buttons, button_count, px, py) || InsideBox(*name_box, px, py)) return 1;
    if (page == 1 && pet_list->RightClickAt(wParam, lParam)) return 1;
    Show(false);  // the stall stays open
    return 0;
}

int MenuSell::OnKeyDown(int vkey, LPARAM) {
    if (vkey != 27) return 1;
    if (name_box->focused) name_box->SetText("");
    if (price_box->focused) price_box->SetText("");
    return 0;
}

// ---------------------------------------------------------------- drawing (front to back)

void MenuSell::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, buttons, button_count, ox, oy);
    price_box->Draw(*canvas, ox, oy, 0);
    DrawLabel(canvas, ox + 20, oy + 30, GetTextLine(30), 0x000000);
    DrawLabel(canvas, ox + 90, oy + 30, GetTextLine(31), 0x000000);
    auto label = [&](int lx, int ly, int line) {
        char text[128];
        std::snprintf(text, sizeof text, "%s:", GetTextLine(line));
        DrawLabel(canvas, ox + lx, oy + ly, text, 0x000000);
    };
    char number[32];
    FormatNumberGrouped(income, number, sizeof number, 3, ',');
    if (page == 1) {
        label(120, 79, 32);
        label(120, 132, 34);
        label(120, 192, 35);
        pet_list->Draw(canvas);
        DrawLabel(canvas, ox + 125, oy + 215, number, 0x000000);
        DrawLabel(canvas, ox + 200, oy + 215, currency_word, 0x000000);
        if (selected_pet >= 0 && selected_pet < kPetRows) {
            DrawLabel(canvas, ox + 125, oy + 96, pet_rows[selected_pet].name, 0x000000);
            DrawLabel(canvas, ox + 200, oy + 155, currency_word, 0x000000);
        }
        DrawPicture(canvas, pets_back, ox, oy);
        redraw = 0;
        return;
    }
    label(12, 202, 32);
    label(12, 222, 33);
    label(12, 246, 34);
    label(12, 266, 35);
    // The cells show the bag as it is now (items come and go while the stall is open).
    RefreshEntries();
    ItemBag* bag = Bag();
    const bool alt = g_keyMods && g_keyMods->alt;
    for (int cell = 0; bag && cell < kEntries; ++cell) {
        if (!bag->HasItem(cell)) continue;
        Entry& e = entries[cell];
        const int c = cell % kColumns, r = cell / kColumns;
        const int cx = ox + kGridLeft + kStep * c, cy = oy + kGridTop + kStep * r;
        if (alt) {
            DrawLabel(canvas, cx, cy, e.name, QualityColour(e.quality), 40);
            DrawLabel(canvas, cx + 1, cy + 1, e.name, 0x000000, 40);
        }
        const int bagCount = bag->GetCount(cell) == 0 ? 1 : bag->GetCount(cell);
        if (e.count != bagCount) e.count = int16_t(bagCount);
        itemcells::DrawCount(canvas, ox + 28 + kStep * c, oy + 69 + kStep * r, e.count);
        if (e.icon) {
            if (cell == selected) DrawPicture(canvas, select_box, ox + 12 + kStep * c, oy + kGridTop + kPitch * r);
            DrawPicture(canvas, *e.icon, ox + 28 + kStep * c, oy + 69 + kStep * r, e.on_sale ? 100 : 255);
        }
    }
    DrawLabel(canvas, ox + 90, oy + 267, number, 0x000000);
    DrawLabel(canvas, ox + 165, oy + 267, currency_word, 0x000000);
    if (selected >= 0 && selected < kEntries) {
        const Entry& e = entries[selected];
        const bool coloured = e.quality >= 1 && e.quality <= 4;
        DrawLabel(canvas, ox + 90, oy + (coloured ? 205 : 204), e.name, coloured ? QualityColour(e.quality) : 0x000000);
    }
    std::snprintf(number, sizeof number, "%d", selected >= 0 && selected < kEntries ? int(entries[selected].count) : 0);
    DrawLabel(canvas, ox + 106, oy + 225, number, 0x000000);
    DrawLabel(canvas, ox + 165, oy + 246, currency_word, 0x000000);
    name_box->Draw(*canvas, ox, oy, 0);
    DrawPicture(canvas, items_back, ox, oy);
    redraw = 0;
}
