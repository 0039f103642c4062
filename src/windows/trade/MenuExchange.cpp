#include "windows/trade/MenuExchange.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <tuple>
#include <utility>

#include "core/Audio.h"
#include "core/Charset.h"
#include "core/EditFocus.h"
#include "core/InputState.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/PetBook.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuBuy.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/TradeParts.h"

using namespace winparts;
using namespace tradeparts;

namespace {

constexpr int kCursorHeldItem = 16, kCursorItemPointer = 43, kCursorAfterPointer = 44, kCursorFrozen = 31;
constexpr int kCellSize = 40, kCellLeft = 13, kCellRight = 133;
constexpr int kOwnTop = 28, kPartnerTop = 160;
constexpr uint32_t kOfferedColour = 0x59EC59, kMarkedColour = 0x0000FF;
// Partner offer (subtypes 2 and 7), offsets from the subtype byte.
constexpr size_t kOfferFirst = 1, kOfferEntry = 9, kOfferMoney = 55, kPetText = 59;

GameWindows* Slots() { return g_game ? g_game->windows : nullptr; }
ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

MenuItemWnd* ItemWindow() {
    GameWindows* w = Slots();
    return w ? w->item_wnd.get() : nullptr;
}

// Modes in which the pointer over a cell keeps its shape.
bool KeepsOverCell(int mode) {
    return (mode >= 2 && mode <= 5) || mode == 8 || mode == 14 || mode == 16 || mode == 17 ||
           (mode >= 19 && mode <= 23) || (mode >= 31 && mode <= 35) || mode == 43 || mode == 55 || mode == 57 ||
           mode == 67 || mode == 69;
}

}  // namespace

MenuExchange::MenuExchange(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/exchange.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/exchange/exchangeback.tcb");
    tick.Load("menu/exchange/tick.tcb");
    ticked.Load("menu/exchange/tick2.tcb");
    SizeFromFrame(back, 225, 265);
    auto make = [this](int bx, int by, const char* image, int caption, void (MenuExchange::*a)()) {
        return MakeButton(this, bx, by, image, caption, 0, [this, a] { (this->*a)(); });
    };
    accept_button = make(18, 124, "menu/share/share_button.tca", 147, &MenuExchange::OnExchangeAccept);
    cancel_button = make(96, 124, "menu/share/sharebutton.tca", 380, &MenuExchange::OnExchangeCancel);
    offer_pet_button = make(150, 6, "menu/share/sharebutton.tca", 148, &MenuExchange::OnExchangeOfferPet);
    withdraw_pet_button = make(150, 6, "menu/share/sharebutton.tca", 380, &MenuExchange::OnExchangeWithdrawPet);
    own_up = make(207, 33, "menu/exchange/upbutton.tca", 0, &MenuExchange::OnExchangeOwnPetsUp);
    own_down = make(207, 78, "menu/exchange/downbutton.tca", 0, &MenuExchange::OnExchangeOwnPetsDown);
    partner_up = make(207, 165, "menu/exchange/upbutton.tca", 0, &MenuExchange::OnExchangePartnerPetsUp);
    partner_down = make(207, 210, "menu/exchange/downbutton.tca", 0, &MenuExchange::OnExchangePartnerPetsDown);
    buttons[0] = accept_button.get();
    buttons[1] = cancel_button.get();
    buttons[2] = offer_pet_button.get();
    buttons[3] = own_up.get();
    buttons[4] = own_down.get();
    buttons[5] = partner_up.get();
    buttons[6] = partner_down.get();
    SetAccept(false);
    own_list = std::make_unique<ListCtrl>(this, 140, 40, 70, 48);
    partner_list = std::make_unique<ListCtrl>(this, 140, 170, 70, 48);
    for (ListCtrl* l : {own_list.get(), partner_list.get()}) {
        l->SetRowHeight(16);
        l->SetShown(true);
    }
    own_bar =
        MakeTrackBar(this, own_up->geom, own_down->geom, kShownPetRows, [this](int first) { ShowOwnFrom(first); });
    partner_bar = MakeTrackBar(this, partner_up->geom, partner_down->geom, kShownPetRows,
                               [this](int first) { ShowPartnerFrom(first); });
    own_list->on_event.Set([this](int e, int r) { OnOwnPetList(e, r); });
    partner_list->on_event.Set([this](int e, int r) { OnPartnerPetList(e, r); });
    money_box = std::make_unique<EditBox>(this, 30, 108, 100, 18, 0);
    money_box->colour = 0x000000;  // on the window's light ground
    money_box->SetNumeric(1);
    for (int c = 0; c < kOwnCells; ++c) {
        count_boxes[c] = std::make_unique<EditBox>(this, 16 + 40 * (c % 3), 48 + 40 * (c / 3), 32, 15, 0);
        count_boxes[c]->SetNumeric(1);
    }
    pet_menu = std::make_unique<PopupMenu>(this, 1);
    pet_menu->AddItem(GetTextLine(1467), 1, [this](int) { OnExchangePetDetails(); });
    Open(0);
}

MenuExchange::~MenuExchange() {
    MenuButton* all[] = {accept_button.get(), cancel_button.get(), offer_pet_button.get(), withdraw_pet_button.get(),
                         own_up.get(),        own_down.get(),      partner_up.get(),       partner_down.get()};
    ForgetWindow(this, all, 8);
    if (g_focusEdit == money_box.get()) ClearEditFocus();
    for (auto& b : count_boxes)
        if (g_focusEdit == b.get()) ClearEditFocus();
}

void MenuExchange::EmptyCell(int c) { cells[c] = Cell{}; }

void MenuExchange::ClearBoxes() {
    money_box->SetText("");
    for (auto& b : count_boxes) b->SetText("");
}

int MenuExchange::Open(int) {
    SetShownFlag(false);
    SetPos(50, (550 - h) / 2);
    own_locked = partner_locked = accepted = 0;
    for (int c = 0; c < kCells; ++c) EmptyCell(c);
    trade_id = 0;
    partner_name[0] = 0;
    partner_money = 0;
    ClearBoxes();
    selected_own_row = selected_partner_row = -1;
    selected_pet_id = 0;
    own_first = partner_first = 0;
    std::memset(offered_pets, 0, sizeof offered_pets);
    partner_pet_count = 0;
    for (auto& r : own_pets) r = OwnPetRow{};
    for (auto& r : partner_pets) r = PartnerPetRow{};
    return 0;
}

void MenuExchange::ResetOffers() {
    partner_money = 0;
    own_locked = partner_locked = accepted = 0;
    for (Cell& c : cells) {
        c.id = 0;
        c.kind = 0;
        c.icon = 0;
        c.count = 0;
    }
    ClearBoxes();
}

void MenuExchange::SetAccept(bool on) {
    EnableButton(accept_button.get(), on);
    redraw = 1;
}

bool MenuExchange::AcceptEnabled() const { return accept_button->state != StateButton::kDisabled; }

void MenuExchange::SetPetButtons(bool on) {
    EnableButton(offer_pet_button.get(), on);
    EnableButton(withdraw_pet_button.get(), on);
}

void MenuExchange::ClearPartnerRecords() {
    PetBook book = CurrentPetBook();
    if (!book.slots) return;
    for (int i = kPartnerPetFirst; i < kPartnerPetFirst + kPetRows; ++i) book.slots[i].Clear();
}

void MenuExchange::ClearPartnerPets() {
    for (auto& r : partner_pets) r = PartnerPetRow{};
    partner_pet_count = 0;
    shown_partner_pet = 0;
    HidePartnerPetDetails();
    ClearPartnerRecords();
    if (GameWindows* w = Slots(); w && w->person) w->person->partner_count = 0;
    FillPartnerPetList();
}

void MenuExchange::HidePartnerPetDetails() {
    GameWindows* w = Slots();
    PetBook book = CurrentPetBook();
    if (!w || !book.slots) return;
    const auto partners = [&book](const PetRecord* r) {
        for (int i = kPartnerPetFirst; i < kPartnerPetFirst + kPetRows; ++i)
            if (r == &book.slots[i]) return true;
        return false;
    };
    if (w->pet_exchange && partners(w->pet_exchange->record)) w->pet_exchange->Show(false);
    if (w->pet_quality && partners(w->pet_quality->record)) {
        w->pet_quality->TakeRecord(nullptr);
        w->pet_quality->Show(false);
    }
}

void MenuExchange::Show(bool flag) {
    if (flag) {
        MenuItemWnd* items = ItemWindow();
        if (!IsShown() && items && items->IsShown()) items->MoveAside();
        selected_own_row = -1;
        selected_pet_id = 0;
        own_first = 0;
        std::memset(offered_pets, 0, sizeof offered_pets);
        // Without the character sheet there are no pets to list, but the
        // trade of items and money still opens.
        ClearPartnerPets();
        own_list->Clear();
        for (auto& r : own_pets) r = OwnPetRow{};
        const int count = HavePetBook() ? std::min(OwnPetCount(), int(kPetRows)) : 0;
        for (int i = 0; i < count; ++i) {
            const PetRecord* p = OwnPet(i);
            if (!p) continue;
            own_pets[i].id = int32_t(p->id);
            own_pets[i].mark = p->flag == 1 ? 1 : 0;
            CopyText(p->name, own_pets[i].name);
        }
        RebuildOwnList();
        FitPetBars();
        SetPetButtons(true);
        buttons[2] = offer_pet_button.get();
        SetAccept(false);
        accepted = 0;
    }
    GameWindow::Show(flag);
    if (!flag) {
        if (g_focusEdit == money_box.get()) ClearEditFocus();
        for (auto& b : count_boxes)
            if (g_focusEdit == b.get()) ClearEditFocus();
        money_box->focused = 0;
        for (auto& b : count_boxes) b->focused = 0;
        if (MenuItemWnd* items = ItemWindow()) items->Show(false);
        if (GameWindows* w = Slots(); w && w->input_count) w->input_count->Show(false);
    }
    redraw = 1;
}

// ---------------------------------------------------------------- records

void MenuExchange::TakePartnerOffer(RecordView r) {
    for (int k = 0; k < kOwnCells; ++k) {
        const size_t off = kOfferFirst + kOfferEntry * size_t(k);
        Cell& c = cells[kOwnCells + k];
        c.id = r.I32(off);
        c.icon = r.I16(off + 4);
        c.count = r.I16(off + 6);
        c.kind = r.U8(off + 8);
    }
    partner_money = r.I32(kOfferMoney);
    partner_locked = 1;
    if (own_locked) SetAccept(true);
}

void MenuExchange::OnTradeMessage(RecordView r) {
    const uint8_t sub = r.U8(0);
    // An offer cut short would show cells and money the partner never offered.
    if ((sub == 2 || sub == 7) && !r.Has(kOfferMoney, 4)) return;
    switch (sub) {
        case 0: Show(false); break;
        case 1:
            trade_id = r.I32(1);
            CopyText(r.Text(5, sizeof partner_name - 1), partner_name);
            GbkToDisplayInPlace(partner_name);
            for (int c = 0; c < kCells; ++c) EmptyCell(c);
            ResetOffers();
            Show(true);
            if (MenuItemWnd* items = ItemWindow()) items->Show(true);
            break;
        case 2: TakePartnerOffer(r); break;
        case 3:
            // The partner withdrew the whole offer: its items, money and pets.
            for (int c = kOwnCells; c < kCells; ++c) EmptyCell(c);
            partner_locked = 0;
            partner_money = 0;
            ClearPartnerPets();
            accepted = 0;
            SetAccept(false);
            break;
        case 4: own_locked = 0; break;
        case 5: SetAccept(false); break;
        case 6: {
            const int32_t id = r.I32(1);
            for (int c = kOwnCells; c < kCells; ++c) {
                if (cells[c].id != id) continue;
                CopyText(r.Text(5, kDescSize - 1), cells[c].desc);
                GbkToDisplayInPlace(cells[c].desc);
            }
            break;
        }
        case 7:
            partner_list->Clear();
            TakePartnerOffer(r);
            SetPartnerPets(r.Text(kPetText));
            break;
        default: break;
    }
}

void MenuExchange::SetOwnDesc(int32_t itemId, std::string_view text) {
    for (int c = 0; c < kOwnCells; ++c) {
        if (cells[c].id == 0 || cells[c].id != itemId) continue;
        CopyText(text, cells[c].desc);
        GbkToDisplayInPlace(cells[c].desc);
        return;
    }
}

// ---------------------------------------------------------------- pets

void MenuExchange::SetPartnerPets(std::string_view text) {
    if (text.empty() || text[0] != '|') return;
    for (auto& r : partner_pets) r = PartnerPetRow{};
    // '|' id '|' name '|' id '|' name '|' ...; a pair cut off by the end of the
    // text is not counted.
    size_t pos = 1;
    int rows = 0;
    auto field = [&](std::string_view& out) {
        const size_t bar = text.find('|', pos);
        if (bar == std::string_view::npos) return false;
        out = text.substr(pos, bar - pos);
        pos = bar + 1;
        return true;
    };
    while (rows < kPetRows) {
        std::string_view id, name;
        if (!field(id) || !field(name)) break;
        PartnerPetRow& row = partner_pets[rows];
        row.id = int32_t(std::strtol(std::string(id).c_str(), nullptr, 10));
        const bool tooLong = name.size() > size_t(kPartnerPetNameMax);
        CopyText(name.substr(0, kPartnerPetNameMax), row.name);
        ++rows;
        if (tooLong) break;
    }
    partner_pet_count = rows;
    FillPartnerPetList();
}

void MenuExchange::FillPartnerPetList() {
    // The rows may hold other pets now: the choice and the menu on it go.
    selected_partner_row = -1;
    pet_menu->Close();
    ShowPartnerFrom(0);
    FitPetBars();
}

void MenuExchange::ShowOwnFrom(int first) {
    own_first = std::clamp(first, 0, std::max(std::min(OwnPetCount(), int(kPetRows)) - kShownPetRows, 0));
    RebuildOwnList();
}

void MenuExchange::ShowPartnerFrom(int first) {
    partner_first = std::clamp(first, 0, std::max(partner_pet_count - kShownPetRows, 0));
    partner_list->Clear();
    for (int i = partner_first; i < partner_first + kShownPetRows && i < partner_pet_count; ++i)
        partner_list->AddRow(partner_pets[i].name);
}

void MenuExchange::FitPetBars() {
    const int own = HavePetBook() ? std::min(OwnPetCount(), int(kPetRows)) : 0;
    for (auto [bar, count, first] :
         {std::tuple{own_bar.get(), own, own_first}, std::tuple{partner_bar.get(), partner_pet_count, partner_first}}) {
        bar->SetLineCount(std::max(count - kShownPetRows + 1, 0));
        bar->SetLine(first);
    }
}

int MenuExchange::FindPetRow(int32_t petId) const {
    for (int i = 0; i < partner_pet_count && i < kPetRows; ++i)
        if (partner_pets[i].id == petId) return i;
    return -1;
}

void MenuExchange::ShowPetInfo(int n) {
    PetBook book = CurrentPetBook();
    GameWindows* w = Slots();
    if (!w || !book.slots || n < 0 || n >= partner_pet_count || n >= kPetRows) return;
    PetRecord* record = &book.slots[kPartnerPetFirst + n];
    if (record->Empty()) return;
    if (!w->pet_quality) w->pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
    if (!w->pet_quality->IsShown()) return;
    w->pet_quality->TakeRecord(record);
    if (!w->pet_exchange) w->pet_exchange = std::make_unique<MenuPetExchange>(nullptr, 0, 0, 0, 0);
    PlacePetDetails(*this, *w->pet_quality, *w->pet_exchange);
    w->pet_exchange->figure = w->person ? w->person->PreviewPet(*record) : nullptr;
    w->pet_exchange->record = record;
    w->pet_exchange->Show(true);
}

void MenuExchange::RebuildOwnList() {
    own_list->Clear();
    const int count = OwnPetCount();
    for (int i = own_first; i < own_first + kShownPetRows && i < count && i < kPetRows; ++i)
        own_list->AddRow(own_pets[i].name);
    RecolourOwnPetRows();
}

void MenuExchange::RecolourOwnPetRows() {
    const int count = std::min(OwnPetCount(), int(kPetRows));
    for (int i = 0; i < kShownPetRows && own_first + i < count; ++i)
        own_list->SetRowColor(i, own_pets[own_first + i].mark == 1 ? kMarkedColour : 0x000000);
    for (int32_t id : offered_pets) {
        if (id <= 0) continue;
        for (int i = 0; i < kShownPetRows && own_first + i < count; ++i)
            if (own_pets[own_first + i].id == id) own_list->SetRowColor(i, kOfferedColour);
    }
}

void MenuExchange::UpdatePetRow(int op, int n) {
    GameWindows* w = Slots();
    if (!w || !w->person || n < 0) return;
    selected_own_row = selected_partner_row = -1;
    const int v = n - own_first;
    const PetRecord* pet = OwnPet(n);
    const char* name = pet ? pet->name.c_str() : "";
    switch (op) {
        case MenuPerson::kPetAdded:
            if (v >= 0 && v < kShownPetRows) own_list->InsertRow(name, v);
            if (n < kPetRows) {
                // The later rows move down with their pets, as the sheet's do.
                std::move_backward(own_pets + n, own_pets + kPetRows - 1, own_pets + kPetRows);
                own_pets[n].id = pet ? int32_t(pet->id) : 0;
                own_pets[n].mark = pet && pet->flag == 1 ? 1 : 0;
                CopyText(name, own_pets[n].name);
            }
            break;
        case MenuPerson::kPetRenamed:
            if (v >= 0 && v < kShownPetRows) own_list->SetCell(name, v, 0);
            if (n < kPetRows) CopyText(name, own_pets[n].name);
            break;
        case MenuPerson::kPetRemoved: {
            if (v >= 0 && v < kShownPetRows) own_list->DeleteRow(v);
            // The sheet has already dropped the pet: its count is the new one.
            const int count = std::min(OwnPetCount(), int(kPetRows) - 1);
            for (int i = n; i < count; ++i) own_pets[i] = own_pets[i + 1];
            if (count >= 0 && count < kPetRows) own_pets[count] = OwnPetRow{};
            break;
        }
        default: break;
    }
    FitPetBars();
}

void MenuExchange::OnOwnPetList(int event, int row) {
    selected_own_row = own_first + row;
    GameWindows* w = Slots();
    const int n = selected_own_row;
    if (event != 0 || row < 0 || !w || !w->person || n < 0 || n >= OwnPetCount() || n >= kPetRows) return;
    selected_pet_id = own_pets[n].id;
    bool offered = false;
    for (int32_t id : offered_pets) offered = offered || (id != 0 && id == selected_pet_id);
    buttons[2] = offered ? withdraw_pet_button.get() : offer_pet_button.get();
}

void MenuExchange::OnPartnerPetList(int event, int row) {
    const int n = partner_first + row;
    selected_partner_row = n;
    GameWindows* w = Slots();
    if (!w) return;
    if (event == 0 && n >= 0 && n < partner_pet_count && w->person) {
        if (w->buy) w->buy->SetPetPreview(false);
        ShowPetInfo(n);
        shown_partner_pet = n;
    } else if (event == 1 && row != -1 && n >= 0) {
        if (w->buy) w->buy->SetPetPreview(false);
        ShowPetInfo(n);
        shown_partner_pet = n;
        pet_menu->ShowAt(x + partner_list->geom.x + 30, y + partner_list->geom.y + partner_list->GetRowY(row));
    }
}

void MenuExchange::OnExchangePetDetails() {
    if (selected_partner_row < 0 || selected_partner_row >= kPetRows) return;
    SendFormatted("exchange ?? %x#%c%c", unsigned(partner_pets[selected_partner_row].id), 13, 10);
}

// ---------------------------------------------------------------- buttons

void MenuExchange::OnExchangeAccept() {
    SendFormatted("exchange = %d%c%c", trade_id, 13, 10);
    accepted = 1;
    SetAccept(false);
}

void MenuExchange::OnExchangeCancel() {
    SendFormatted("exchange - %d%c%c", trade_id, 13, 10);
    Show(false);
    if (GameWindows* w = Slots()) {
        if (w->pet_quality) w->pet_quality->Show(false);
        if (w->pet_exchange) w->pet_exchange->Show(false);
    }
    accepted = 0;
    SetAccept(false);
}

void MenuExchange::OnExchangeOfferPet() {
    if (selected_pet_id == 0) return;
    for (int32_t& slot : offered_pets) {
        if (slot == selected_pet_id) return;
        if (slot != 0) continue;
        slot = selected_pet_id;
        const int row = selected_own_row - own_first;
        if (row >= 0 && row < kShownPetRows) own_list->SetRowColor(row, kOfferedColour);
        buttons[2] = withdraw_pet_button.get();
        return;
    }
}

void MenuExchange::OnExchangeWithdrawPet() {
    buttons[2] = offer_pet_button.get();
    const int row = selected_own_row - own_first;
    if (row >= 0 && row < kShownPetRows) own_list->SetRowColor(row, 0x000000);
    for (int32_t& slot : offered_pets)
        if (slot == selected_pet_id) slot = 0;
    RecolourOwnPetRows();
}

// The arrow buttons move their list's bar a line; the bar shows the pets.
void MenuExchange::OnExchangeOwnPetsUp() { own_bar->ScrollLines(-1); }

void MenuExchange::OnExchangeOwnPetsDown() { own_bar->ScrollLines(1); }

void MenuExchange::OnExchangePartnerPetsUp() { partner_bar->ScrollLines(-1); }

void MenuExchange::OnExchangePartnerPetsDown() { partner_bar->ScrollLines(1); }

// Bag slot `slot` (still holding item `id`) goes into own cell `cell` with
// `amount` of it, unless the offer was locked, the cell filled or the item
// offered meanwhile.
void MenuExchange::OfferSlot(int cell, int slot, int32_t id, int amount) {
    ItemBag* bag = Bag();
    if (own_locked || cell < 0 || cell >= kOwnCells || cells[cell].id != 0 || amount < 1 || !bag) return;
    if (!bag->HasItem(slot) || bag->GetId(slot) != id) return;
    for (int k = 0; k < kOwnCells; ++k)
        if (cells[k].id == id) return;
    Cell& c = cells[cell];
    c.id = id;
    c.kind = uint8_t(bag->GetKind(slot));
    c.icon = bag->GetIconId(slot);
    c.count = 1;
    CopyText(bag->GetDesc(slot) ? bag->GetDesc(slot) : "", c.desc);
    count_boxes[cell]->SetMaxValue(bag->GetCount(slot));
    char text[16];
    std::snprintf(text, sizeof text, "%d", std::min(amount, bag->GetCount(slot)));
    count_boxes[cell]->SetText(text);
    count_boxes[cell]->focused = 0;
    ClearEditFocus();
    SetEditFocus(count_boxes[cell].get(), kEditKindBox);
}

// ---------------------------------------------------------------- input

void MenuExchange::LockOffer() {
    own_locked = 1;
    money_box->focused = 0;
    tradeparts::LimitToMoney(*money_box);
    const int money = money_box->Number();
    int counts[kOwnCells];
    for (int c = 0; c < kOwnCells; ++c) counts[c] = count_boxes[c]->Number();
    auto id = [this](int c) { return unsigned(cells[c].id); };
    SetPetButtons(false);
    if (partner_locked) SetAccept(true);
    SendFormatted("exchange + %d %x#%d %x#%d %x#%d %x#%d %x#%d %x#%d $%d %x# %x# %x#%c%c", trade_id, id(0), counts[0],
                  id(1), counts[1], id(2), counts[2], id(3), counts[3], id(4), counts[4], id(5), counts[5], money,
                  unsigned(offered_pets[0]), unsigned(offered_pets[1]), unsigned(offered_pets[2]), 13, 10);
    ClearEditFocus();
}

// Whether the window point lies on one of the player's six offer cells.
bool MenuExchange::OnOwnCell(int px, int py) {
    return px >= kCellLeft && px < kCellRight && py >= kOwnTop && py < kOwnTop + 2 * kCellSize;
}

// The item the cursor carries from the item window goes into the own cell
// under the window point (a click there, or the release of a drag from the
// item window); 0 while the offer is locked, 1 otherwise.
int MenuExchange::OfferCarried(int px, int py) {
    if (own_locked) return 0;
    const int c = (px - kCellLeft) / kCellSize + 3 * ((py - kOwnTop) / kCellSize);
    if (cells[c].id != 0) return 1;
    ItemBag* bag = Bag();
    GameCursor* cursor = Cursor();
    // The item window's selection, and only while it is the item the cursor
    // carries: a carry from elsewhere (a worn item) never offers another item.
    const MenuItemWnd* items = ItemWindow();
    const int s = items ? items->selected_slot : -1;
    if (!bag || s < 0 || !bag->HasItem(s) || !cursor || cursor->mode != kCursorHeldItem) return 1;
    if (bag->picked_slot != s) return 1;
    const int32_t id = bag->GetId(s);
    for (int k = 0; k < kOwnCells; ++k)
        if (cells[k].id == id) return 0;
    cursor->SetMode(0);
    // A stack goes in once the player said how much of it: OK puts it in,
    // Cancel leaves the cell empty.
    GameWindows* w = bag->GetCount(s) > 1 ? Slots() : nullptr;
    if (!w) {
        OfferSlot(c, s, id, 1);
        return 1;
    }
    MenuInputCount& dialog = w->CountDialog();
    dialog.SetMaxCount(bag->GetCount(s));
    dialog.SetCount(1);
    dialog.on_count = [this, c, s, id](int amount) { OfferSlot(c, s, id, amount); };
    dialog.Show(true);
    return 1;
}

int MenuExchange::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (InsideBox(*money_box, px, py)) {
        ClearEditFocus();
        SetEditFocus(money_box.get(), kEditKindBox);
        money_box->OnLButtonDown(wParam, lParam);
        money_box->focused = own_locked ? 0 : 1;
        return 1;
    }
    if (own_list->ClickAt(wParam, lParam) || partner_list->ClickAt(wParam, lParam)) return 1;
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, px, py)) {
        PlaySoundById(1000);
        b->Press(wParam, lParam);
        return 1;
    }
    for (ScrollBar* bar : {own_bar.get(), partner_bar.get()})
        if (bar->OnLButtonDown(wParam, lParam)) return 1;
    // An offered item's count box takes a press as a text field does while
    // the offer is open, unless the press brings an item to the cell.
    if (const GameCursor* cursor = Cursor(); !own_locked && !(cursor && cursor->mode == kCursorHeldItem)) {
        bool filled[kOwnCells];
        for (int c = 0; c < kOwnCells; ++c) filled[c] = cells[c].id != 0;
        if (tradeparts::PressCountBox(count_boxes, filled, kOwnCells, px, py, wParam, lParam)) return 1;
    }
    if (OnOwnCell(px, py)) return OfferCarried(px, py);
    if (px >= 163 && px <= 208 && py >= 107 && py <= 122) {
        if (!own_locked) {
            LockOffer();
        } else if (!accepted) {
            own_locked = 0;
            money_box->focused = 1;
            SendFormatted("exchange # %d%c%c", trade_id, 13, 10);
            SetPetButtons(true);
            SetAccept(false);
        }
        return 1;
    }
    if (px >= kCellLeft && px < kCellRight && py >= kOwnTop && py < 192) return 1;
    g_dragWindow = this;
    return 0;
}

int MenuExchange::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    for (ScrollBar* bar : {own_bar.get(), partner_bar.get()})
        if (bar->dragging) {
            bar->OnLButtonUp(wParam, lParam);
            return 1;
        }
    if (MenuButton* b = ButtonAt(buttons, kButtonCount, px, py)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    // An item dragged from the item window and let go over an offer cell is
    // offered, as a click there would offer it.
    const GameCursor* cursor = Cursor();
    if (OnOwnCell(px, py) && cursor && cursor->mode == kCursorHeldItem) return OfferCarried(px, py);
    return 0;
}

bool MenuExchange::CellHover(int px, int py, bool request) {
    int base = -1, first = 0;
    if ((py >= kOwnTop && py < kOwnTop + 32) || (py >= kOwnTop + 40 && py < kOwnTop + 72)) {
        base = kOwnTop;
    } else if ((py >= kPartnerTop && py < kPartnerTop + 32) || (py >= kPartnerTop + 40 && py < kPartnerTop + 72)) {
        base = kPartnerTop;
        first = kOwnCells;
    }
    if (base < 0 || px < kCellLeft || px >= kCellRight) return false;
    const int c = 3 * ((py - base) / kCellSize) + (px - kCellLeft) / kCellSize;
    const int index = first + c;
    Cell& cell = cells[index];
    if (cell.id == 0) return false;
    if (DescPopup* popup = Popup()) {
        popup->subject = this;
        popup->slot = index + 1;
        popup->SetAnchor(y + base + 40, y + base, x + 47 + 40 * c, 1);
    }
    if (request && TakeDescRequest(cell.desc, sizeof cell.desc, PetSecondsNow())) {
        if (index < kOwnCells)
            SendFormatted("desc %x#%c%c", unsigned(cell.id), 13, 10);
        else
            SendFormatted("exchange ? %d %x%c%c", trade_id, unsigned(cell.id), 13, 10);
    }
    return true;
}

int MenuExchange::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    // A thumb being dragged follows the pointer.
    for (ScrollBar* bar : {own_bar.get(), partner_bar.get()})
        if (bar->dragging) {
            bar->OnMouseMove(wParam, lParam);
            return 1;
        }
    if (HoverButtons(buttons, kButtonCount, px, py, wParam, lParam)) return 1;
    if (DescPopup* popup = Popup()) popup->Clear(wParam, lParam);
    own_list->OnMouseMove(wParam, lParam);
    partner_list->OnMouseMove(wParam, lParam);
    if (pet_menu->IsOpen()) pet_menu->OnMouseMove(wParam, lParam);
    GameCursor* cursor = Cursor();
    if (px >= kCellLeft && px < kCellRight) {
        if (CellHover(px, py, false)) {
            if (cursor && !KeepsOverCell(cursor->mode)) cursor->SetMode(kCursorItemPointer);
            return 1;
        }
        if (!(py >= kOwnTop && py < kOwnTop + 72) && !(py >= kPartnerTop && py < kPartnerTop + 72)) {
            if (cursor && (cursor->mode == kCursorFrozen || cursor->mode == kCursorItemPointer))
                cursor->SetMode(kCursorAfterPointer);
            return 1;
        }
    }
    LeaveCursorUnlessBusy();
    return 0;
}

int MenuExchange::OnHover(int hx, int hy) {
    const int px = hx - x, py = hy - y;
    if (px < kCellLeft || px > kCellRight - 1) return 0;
    const bool inRows = (py >= kOwnTop && py < kOwnTop + 72) || (py >= kPartnerTop && py < kPartnerTop + 72);
    if (!inRows) return 1;
    CellHover(px, py, true);
    return 1;
}

bool MenuExchange::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot < 1 || slot > kCells || cells[slot - 1].id == 0 || !DescReady(cells[slot - 1].desc)) return false;
    out.text = cells[slot - 1].desc;
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

int MenuExchange::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (own_list->RightClickAt(wParam, lParam) || partner_list->RightClickAt(wParam, lParam)) return 1;
    if (px >= kCellLeft && px < kCellRight && py >= kOwnTop && py < kOwnTop + 2 * kCellSize) {
        if (own_locked) return 0;
        const int c = (px - kCellLeft) / kCellSize + 3 * ((py - kOwnTop) / kCellSize);
        if (cells[c].id != 0) {
            EmptyCell(c);
            if (count_boxes[c]->focused) ClearEditFocus();
            count_boxes[c]->SetText("");
            count_boxes[c]->focused = 0;
            if (GameWindows* w = Slots(); w && w->input_count) w->input_count->Show(false);
        }
        return 1;
    }
    if (ButtonAt(buttons, kButtonCount, px, py)) return 1;
    if (InsideBox(*money_box, px, py)) return 1;
    for (auto& b : count_boxes)
        if (InsideBox(*b, px, py)) return 1;
    if (px >= kCellLeft && px < kCellRight && py >= kOwnTop && py < 240) return 1;
    OnExchangeCancel();
    return 1;
}

int MenuExchange::OnChar(int ch, LPARAM) {
    if (ch == 27 && !std::exchange(escape_sent, false)) SendFormatted("exchange - %d%c%c", trade_id, 13, 10);
    return 0;
}

int MenuExchange::OnKeyDown(int vkey, LPARAM) {
    escape_sent = vkey == 27;
    // The page keys page the list under the pointer (the game screen's).
    if (vkey == VK_PRIOR || vkey == VK_NEXT) return 1;
    if (vkey == 27) SendFormatted("exchange - %d%c%c", trade_id, 13, 10);
    return 0;
}

// ---------------------------------------------------------------- drawing (front to back)

void MenuExchange::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    // The pet row's menu is drawn by the game screen, in front of every window.
    char text[128];
    std::snprintf(text, sizeof text, "%s:", GetTextLine(126));
    DrawLabel(canvas, ox + 5, oy + 12, text, 0x000000);
    std::snprintf(text, sizeof text, "%s:", GetTextLine(128));
    DrawLabel(canvas, ox + 5, oy + 144, text, 0x000000);
    tradeparts::LimitToMoney(*money_box);
    std::snprintf(text, sizeof text, "%s(%d)", partner_name, trade_id);
    DrawLabel(canvas, ox + 140, oy + 144, text, 0x000000);
    money_box->Draw(*canvas, ox, oy, 0);
    for (auto& b : count_boxes) b->Draw(*canvas, ox, oy, 0);
    if (partner_locked) {
        DrawLabel(canvas, ox + 163, oy + 237, GetTextLine(1), 0x000000);
        DrawPicture(canvas, ticked, ox + 163, oy + 237);
        std::snprintf(text, sizeof text, "%d", partner_money);
        DrawLabel(canvas, ox + 26, oy + 238, text, 0x000000);
        for (int k = 0; k < kOwnCells; ++k) {
            if (cells[kOwnCells + k].id == 0) continue;
            std::snprintf(text, sizeof text, "%d", cells[kOwnCells + k].count);
            // A light edge under the black: the count lies over the item's
            // picture and reads on a dark one as on a light one.
            const int tx = ox + 16 + 40 * (k % 3), ty = oy + 180 + 40 * (k / 3);
            DrawLabel(canvas, tx, ty, text, 0x000000);
            DrawLabel(canvas, tx + 1, ty + 1, text, 0xFFFFFF);
        }
    }
    for (int c = 0; c < kCells; ++c) {
        if (cells[c].id == 0) continue;
        const int k = c % kOwnCells;
        const int cx = kCellLeft + 40 * (k % 3), cy = (c < kOwnCells ? kOwnTop : kPartnerTop) + 40 * (k / 3);
        TcbImage* icon = LoadItemIcon(cells[c].icon);
        if (icon) DrawPicture(canvas, *icon, ox + cx + 16, oy + cy + 16);
    }
    DrawLabel(canvas, ox + 163, oy + 107, GetTextLine(1), 0x000000);
    DrawPicture(canvas, own_locked ? ticked : tick, ox + 163, oy + 107);
    own_list->Draw(canvas);
    partner_list->Draw(canvas);
    own_bar->Draw(canvas);
    partner_bar->Draw(canvas);
    DrawButtons(canvas, buttons, kButtonCount, ox, oy);
    DrawPicture(canvas, back, ox, oy);
    redraw = 0;
}
