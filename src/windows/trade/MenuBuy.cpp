#include "windows/trade/MenuBuy.h"

#include <algorithm>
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
#include "engine/WFont.h"
#include "scene/GameCursor.h"
#include "scene/ItemBag.h"
#include "scene/ItemIcons.h"
#include "scene/Person.h"
#include "scene/RoleAttr.h"
#include "scene/TargetState.h"
#include "scene/WinGame.h"
#include "ui/EditBox.h"
#include "ui/ListCtrl.h"
#include "ui/MenuButton.h"
#include "ui/MenuInputCount.h"
#include "ui/PopupMenu.h"
#include "ui/ScrollBar.h"
#include "ui/TextFont.h"
#include "ui/TextLayout.h"
#include "ui/TradeGoodsList.h"
#include "ui/ViewOrigin.h"
#include "windows/GameWindows.h"
#include "windows/character/MenuPerson.h"
#include "windows/character/MenuPetExchange.h"
#include "windows/character/MenuPetQuality.h"
#include "windows/character/PetBook.h"
#include "windows/character/WindowParts.h"
#include "windows/info/HelpTopic.h"
#include "windows/trade/ItemCells.h"
#include "windows/trade/MenuExchange.h"
#include "windows/trade/MenuItemWnd.h"
#include "windows/trade/TradeParts.h"

using namespace winparts;
using namespace tradeparts;

namespace {

constexpr int kCursorHeldItem = 16, kCursorDragGood = 32;
constexpr int kCellPitch = 34, kCellStep = 35, kGridLeft = 13, kGridRight = 215, kGridRows = 4;
constexpr int kColumns = 6;
constexpr int kReputationWordLine = 2350;
constexpr int kFontCache = 256;
constexpr char kTooBig[] = "The Total Price is too big";
// The stall's pet list shows three of its ten pets; its bar stands right of
// it, the arrows on the background just beyond the track's ends.
constexpr int kPetListX = 28, kPetListY = 84, kPetListW = 70, kPetListH = 48, kPetRowH = 16;
constexpr int kPetBarX = 100, kPetBarY = 96, kPetBarW = 10, kPetBarH = 24;

GameWindows* Slots() { return g_game ? g_game->windows : nullptr; }

MenuItemWnd* ItemWindow(bool make) {
    GameWindows* w = Slots();
    if (!w) return nullptr;
    if (!w->item_wnd && make) w->item_wnd = std::make_unique<MenuItemWnd>(nullptr, 0, 0, 0, 0);
    return w->item_wnd.get();
}

ItemBag* Bag() { return g_game ? g_game->item_bag.get() : nullptr; }

void MakeFont(std::unique_ptr<WFont>& font, HFONT& gdi, int height, int width, int weight, const char* face) {
    if (!CreateTextFont(font, gdi, height, width, weight, 0, kFontCache, face, 1) && std::strcmp(face, "Tahoma") != 0)
        CreateTextFont(font, gdi, height, width, weight, 0, kFontCache, "Tahoma", 1);
}

// The text line of the unit-price label ("Price").
constexpr int kUnitPriceLine = 34;

void Label(WCanvas* canvas, int ox, int oy, int x, int y, int line) {
    char text[128];
    std::snprintf(text, sizeof text, "%s:", GetTextLine(line));
    DrawLabel(canvas, ox + x, oy + y, text, 0x000000);
}

void Number(WCanvas* canvas, int x, int y, int value, uint32_t colour = 0x000000) {
    char text[32];
    FormatNumberGrouped(value < 0 ? 0 : value, text, sizeof text, 3, ',');
    DrawLabel(canvas, x, y, text, colour);
}

}  // namespace

MenuBuy::MenuBuy(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    PackScope own("menu/buy.dat");
    PackScope share("menu/share.dat");
    back.Load("menu/buy/newback.tcb");
    select_box.Load("menu/share/selbox.tcb");
    tab_back.Load("menu/buy/buyitems.tcb");
    pet_back.Load("menu/buy/buypet.tcb");
    SizeFromFrame(back, 230, 320);
    struct Spec {
        std::unique_ptr<MenuButton>* slot;
        const char* image;
        int x, y, caption, tip;
        void (MenuBuy::*action)();
    };
    const Spec specs[kButtonCount] = {
        {&buy_button, "menu/share/share_button.tca", 55, 287, 1, 0, &MenuBuy::OnShopBuy},
        {&cancel_button, "menu/share/sharebutton.tca", 133, 287, 380, 0, &MenuBuy::OnShopCancel},
        {&close_button, "menu/share/close.tca", 200, 7, 0, 42, &MenuBuy::OnShopClose},
        {&help_button, "menu/share/help.tca", 18, 7, 0, 1484, &MenuBuy::OnShopHelp},
        {&add_button, "menu/buy/add.tca", 138, 208, 0, 0, &MenuBuy::OnShopAdd},
        {&sub_button, "menu/buy/sub.tca", 94, 208, 0, 0, &MenuBuy::OnShopSub},
        {&pet_buy_button, "menu/share/sharebutton.tca", 16, 291, 40, 0, &MenuBuy::OnShopPetBuy},
    };
    for (const Spec& s : specs)
        *s.slot = MakeButton(this, s.x, s.y, s.image, s.caption, s.tip, [this, a = s.action] { (this->*a)(); });
    count_box = std::make_unique<EditBox>(this, 116, 210, 20, 12, 0);
    count_box->SetNumeric(1);
    count_box->colour = 0x000000;  // on the window's light ground, as the count shown without it
    count_box->on_enter = [this](const char*) { OnShopCountEnter(); };
    pet_list = std::make_unique<ListCtrl>(this, kPetListX, kPetListY, kPetListW, kPetListH);
    pet_list->SetRowHeight(kPetRowH);
    pet_list->AlignColumn(2, 0);
    pet_list->SetShown(true);
    pet_list->on_event.Set([this](int event, int row) { OnShopPetList(event, row); });
    pet_bar = std::make_unique<ScrollBar>(this, kPetBarX, kPetBarY, kPetBarW, kPetBarH, "menu/share/scroll.tca",
                                          ScrollBar::kStyleVertical);
    pet_bar->SetChangeCallback([this](int line, int) { pet_list->ScrollTo(line); });
    pet_bar->page = std::max(pet_list->visible_rows, 1);
    pet_menu = std::make_unique<PopupMenu>(this, 1);
    pet_menu->AddItem(GetTextLine(1467), 1, [this](int) { OnShopPetQuery(); });
    MakeFont(font_a, gdi_a, 12, 6, 400, "Tahoma");
    MakeFont(font_b, gdi_b, 14, 0, 700, "Tahoma");
    MakeFont(font_c, gdi_c, 18, 7, 700, "Tahoma");
    MakeFont(font_d, gdi_d, 12, 5, 700, "隶书");
    goods_list =
        std::make_unique<BuyGoodsList>(this, 15, 38, 180, 260, font_b.get(), font_a.get(), font_c.get(), font_d.get());
    goods_list->CreateRows();
    Open(0);
}

MenuBuy::~MenuBuy() {
    MenuButton* all[] = {buy_button.get(), cancel_button.get(), close_button.get(),  help_button.get(),
                         add_button.get(), sub_button.get(),    pet_buy_button.get()};
    ForgetWindow(this, all, kButtonCount);
    if (g_focusEdit == count_box.get()) ClearEditFocus();
    // The list points at the fonts, the engine fonts at their GDI fonts.
    goods_list.reset();
    for (auto* f : {&font_a, &font_b, &font_c, &font_d}) f->reset();
    for (HFONT* f : {&gdi_a, &gdi_b, &gdi_c, &gdi_d})
        if (*f) DeleteObject(*f);
}

void MenuBuy::ClearShop() {
    for (Goods& g : goods) g = Goods{};
    goods_count = 0;
    std::memset(number_goods, 0, sizeof number_goods);
    std::memset(number_price, 0, sizeof number_price);
    std::memset(number_icon, 0, sizeof number_icon);
    std::memset(number_stack, 0, sizeof number_stack);
    for (PetEntry& p : pets) p = PetEntry{};
    pet_count = 0;
    pet_list->Clear();
    pet_bar->SetLineCount(0);
    pet_bar->SetLine(0);
    total = 0;
    selected = -1;
    // The new list's rows may hold other pets: the choice and its menu go.
    selected_pet = pet_row = -1;
    pet_menu->Close();
}

void MenuBuy::EmptyGoods() {
    for (Goods& e : goods) e = Goods{};
    goods_count = 0;
    selected = -1;
}

int MenuBuy::Open(int) {
    SetShownFlag(false);
    SetPos(30, (550 - h) / 2);
    owner_id = kind = currency_mode = 0;
    currency_word[0] = 0;
    ClearShop();
    pet_row = -1;
    selected_pet = 0;
    drag_kind = drag_owner = drag_index = 0;
    page = 0;
    LayoutButtons();
    return 0;
}

void MenuBuy::LayoutButtons() {
    MenuButton* goodsPage[] = {buy_button.get(),  cancel_button.get(), close_button.get(),
                               help_button.get(), add_button.get(),    sub_button.get()};
    MenuButton* petPage[] = {pet_buy_button.get(), close_button.get()};
    std::fill(std::begin(buttons), std::end(buttons), nullptr);
    if (page == 1) {
        button_count = 2;
        std::copy(std::begin(petPage), std::end(petPage), buttons);
    } else {
        button_count = 6;
        std::copy(std::begin(goodsPage), std::end(goodsPage), buttons);
    }
}

void MenuBuy::Show(bool flag) {
    if (flag) {
        if (!IsShown()) {
            if (MenuItemWnd* items = ItemWindow(true)) items->Show(true);
            selected = -1;
            drag_index = 0;
            total = 0;
        }
    } else {
        if (MenuItemWnd* items = ItemWindow(false)) items->Show(false);
        SendFormatted("buy close%c%c", 13, 10);
        if (g_focusEdit == count_box.get()) ClearEditFocus();
    }
    page = 0;
    GameWindow::Show(flag);
    redraw = 1;
    LayoutButtons();
}

// ---------------------------------------------------------------- records

void MenuBuy::OpenShop(RecordView r, int mode) {
    if (mode != kModeGold && mode != kModePoints) return;
    kind = r.I8(0);
    owner_id = r.I32(1);
    currency_mode = kind == kKindStall ? kModeStall : kind == kKindReputation ? kModeReputation : mode;
    if (kind == kKindReputation)
        CopyText(GetTextLine(kReputationWordLine), currency_word);
    else
        CopyText(GbkToDisplay(DisplayText(currency_mode == kModePoints ? "点" : "金")), currency_word);
    ClearShop();
    if (Tabbed()) {
        add_button->SetPos(127, 224);
        sub_button->SetPos(84, 224);
        count_box->SetPos(102, 225);
    } else {
        add_button->SetPos(136, 208);
        sub_button->SetPos(94, 208);
        count_box->SetPos(116, 210);
    }
}

void MenuBuy::AddGoods(RecordView r) {
    const int n = r.U8(0);
    if (n == 0) return;
    if (n > kGoodsRows) {
        if (pet_count >= kPetRows) return;
        for (int i = 0; i < pet_count; ++i)
            if (pets[i].number == n - 1) return;
        PetEntry& p = pets[pet_count++];
        p.number = n - 1;
        p.price = r.I32(1);
        p.blue = r.U8(9);
        CopyText(r.Text(11, kPetNameSize - 1), p.name);
        GbkToDisplayInPlace(p.name);
        const int row = pet_list->AddRow(p.name);
        if (p.blue == 1) pet_list->SetRowColor(row, 0x0000FF);
        // The bar's last line shows the last three pets.
        pet_bar->SetLineCount(pet_list->GetRowCount() - pet_list->visible_rows + 1);
        return;
    }
    const int k = n - 1;
    const int16_t stack = r.I16(7) == 0 ? 1 : r.I16(7);
    number_goods[k] = n;
    number_price[k] = r.I32(1);
    number_icon[k] = r.I16(5);
    number_stack[k] = stack;
    LoadItemIcon(number_icon[k]);
    if (goods_count >= kGoodsRows) return;
    Goods& g = goods[goods_count++];
    g = Goods{};
    g.icon = number_icon[k];
    g.number = n;
    g.price = number_price[k];
    g.stack = kind != kKindNpc ? stack : 0;
    g.quality = r.U8(10);
    CopyText(r.Text(11, 199), g.name);
    GbkToDisplayInPlace(g.name);
}

void MenuBuy::SetGoodsDesc(int number, std::string_view text) {
    for (int i = 0; i < goods_count; ++i) {
        if (goods[i].number != number) continue;
        CopyText(text, goods[i].desc);
        GbkToDisplayInPlace(goods[i].desc);
        return;
    }
}

void MenuBuy::SyncMoney() {
    if (g_roleAttr) goods_list->SetMoney(g_roleAttr->cash);
}

// ---------------------------------------------------------------- totals and buttons

void MenuBuy::RecomputeTotal() {
    int64_t sum = 0;
    for (int i = 0; i < goods_count; ++i) sum += int64_t(goods[i].chosen) * goods[i].price;
    if (sum < 0 || sum > INT32_MAX) {
        total = 0;
        Notice(kTooBig);
        return;
    }
    total = int32_t(sum);
}

void MenuBuy::OnShopBuy() {
    if (selected < 0 || selected >= goods_count) return;
    const Goods& g = goods[selected];
    if (g.chosen > 0 && total > 0) {
        if (kind == kKindStall)
            SendFormatted("buy %d %d %d %d%c%c", owner_id, g.number, g.chosen, g.price, 13, 10);
        else if (currency_mode == kModeReputation)
            SendFormatted("buy_reputation %x# %d %d %d%c%c", unsigned(owner_id), g.number, g.chosen, g.price, 13, 10);
        else
            SendFormatted("buy %x# %d %d %d\r\n", unsigned(owner_id), g.number, g.chosen, g.price);
        // A stall sends its goods again after a sale.
        if (kind != kKindNpc && kind != kKindReputation) EmptyGoods();
    }
    RecomputeTotal();
}

void MenuBuy::OnShopAdd() {
    if (count_box->focused || selected < 0 || selected >= goods_count) return;
    Goods& g = goods[selected];
    bool may = false;
    if (kind == kKindStall)
        may = g.chosen < g.stack;
    else if (kind == kKindNpc)
        may = g.chosen < kNpcStepLimit;
    const int money = g_roleAttr ? g_roleAttr->cash : 0;
    if (may && int64_t(total) + g.price <= money) ++g.chosen;
    RecomputeTotal();
}

void MenuBuy::OnShopSub() {
    if (count_box->focused) return;
    if (selected >= 0 && selected < goods_count && goods[selected].chosen > 0) --goods[selected].chosen;
    RecomputeTotal();
}

void MenuBuy::CommitCountBox() {
    if (selected >= 0 && selected < goods_count) {
        goods[selected].chosen = count_box->Number();
    }
    RecomputeTotal();
    ClearEditFocus();
    count_box->focused = 0;
}

void MenuBuy::OnShopCountEnter() { CommitCountBox(); }

void MenuBuy::OnShopCancel() { Show(false); }

void MenuBuy::OnShopClose() {
    Show(false);
    if (MenuItemWnd* items = ItemWindow(false)) items->Show(false);
}

void MenuBuy::OnShopHelp() { ShowHelpTopic("help\\0030.dat", DisplayText("交易界面")); }

void MenuBuy::OnShopPetBuy() {
    if (selected_pet < 0 || selected_pet >= pet_count) return;
    const PetEntry& p = pets[selected_pet];
    SendFormatted("buy %d %d %d %d%c%c", owner_id, p.number, 1, p.price, 13, 10);
}

void MenuBuy::SendSell(int32_t itemId, int amount) {
    if (kind == kKindStall)
        SendFormatted("sell %d %x# %d%c%c", owner_id, unsigned(itemId), amount, 13, 10);
    else
        SendFormatted("sell %x# %x# %d%c%c", unsigned(owner_id), unsigned(itemId), amount, 13, 10);
}

void MenuBuy::OnShopSellCount(int slot, int32_t id, int amount) {
    // The item the dialog was opened for, as the bag holds it now.
    const ItemBag* bag = Bag();
    const int n = bag ? itemcells::StillHeld(*bag, slot, id, amount) : 0;
    if (n > 0) SendSell(id, n);
}

int MenuBuy::OnChar(int ch, LPARAM lParam) {
    count_box->OnChar(ch, lParam);
    return 1;
}

// ---------------------------------------------------------------- pets

void MenuBuy::OnShopPetList(int event, int row) {
    // The list reports its row counted from its first pet, scrolled or not.
    const int p = row;
    pet_row = p;
    if ((event == 0 || event == 1) && row != -1 && p >= 0 && p < pet_count) {
        SetPetPreview(true);
        selected_pet = p;
        ShowPetInfo(p);
        if (event == 1) pet_menu->ShowAt(pet_list->geom.x + x + 30, pet_list->geom.y + pet_list->GetRowY(row) + y);
    }
}

void MenuBuy::OnShopPetQuery() {
    Person* t = g_targetPerson;
    if (!t || t->id <= 0 || t->id != g_targetId || t->if_die) return;
    if (selected_pet < 0 || selected_pet >= pet_count) return;
    SendFormatted("store ? %d %d%c%c", t->real_id, pets[selected_pet].number, 13, 10);
}

void MenuBuy::ClearShopPetRecords() {
    PetBook book = CurrentPetBook();
    if (!book.slots) return;
    for (int i = kShopPetFirst; i < kShopPetFirst + kPetRows; ++i) book.slots[i].Clear();
}

void MenuBuy::SetPetPreview(bool on) {
    if (on == (pet_preview != 0)) return;
    ClearShopPetRecords();
    pet_preview = on ? 1 : 0;
    GameWindows* w = Slots();
    if (!w || !w->person) return;
    if (on)
        w->person->shop_count = pet_count;
    else if (w->exchange)
        w->person->partner_count = w->exchange->partner_pet_count;
}

void MenuBuy::ShowPetInfo(int p) {
    PetBook book = CurrentPetBook();
    GameWindows* w = Slots();
    if (!w || !book.slots || p < 0 || p >= pet_count || book.slots[kShopPetFirst + p].Empty()) return;
    PetRecord* record = &book.slots[kShopPetFirst + p];
    if (!w->pet_quality) w->pet_quality = std::make_unique<MenuPetQuality>(nullptr, 0, 0, 0, 0);
    if (w->pet_quality->IsShown()) w->pet_quality->TakeRecord(record);
    if (!w->pet_exchange) w->pet_exchange = std::make_unique<MenuPetExchange>(nullptr, 0, 0, 0, 0);
    PlacePetDetails(*this, *w->pet_quality, *w->pet_exchange);
    w->pet_exchange->figure = w->person ? w->person->PreviewPet(*record) : nullptr;
    w->pet_exchange->record = record;
    w->pet_exchange->Show(true);
}

// ---------------------------------------------------------------- input

int MenuBuy::CellAt(int px, int py) const {
    const int y0 = GridTop();
    if (px < kGridLeft || px > kGridRight || py < y0 || py > y0 + kCellPitch * kGridRows - 2) return -1;
    const int c = (px - kGridLeft) / kCellPitch;
    const int cell = c + kColumns * ((py - y0) / kCellPitch);
    return c < kColumns && cell < kGoodsRows ? cell : -1;
}

int MenuBuy::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(buttons, button_count, px, py)) {
        PlaySoundById(1000);
        b->Press(wParam, lParam);
        return 1;
    }
    if (Tabbed() && py >= 30 && py <= 46) {
        if (px >= 15 && px <= 69) page = 0;
        if (px >= 78 && px <= 135) page = 1;
        LayoutButtons();
        return 1;
    }
    if (page == 1) {
        if (pet_bar->OnLButtonDown(wParam, lParam)) return 1;
        if (pet_list->ClickAt(wParam, lParam)) return 1;
        g_dragWindow = this;
        return 0;
    }
    GameCursor* cursor = Cursor();
    if (cursor && cursor->mode == kCursorHeldItem) {
        // A bag item dropped on the goods is sold (a stack asks how many).
        ItemBag* bag = Bag();
        const int s = bag ? bag->picked_slot : -1;
        if (bag && s >= 0 && s < ItemBag::kBagSlots && bag->HasItem(s)) {
            if (bag->GetCount(s) <= 1) {
                SendSell(bag->GetId(s), 1);
            } else if (GameWindows* w = Slots()) {
                MenuInputCount& dialog = w->CountDialog();
                dialog.SetMaxCount(bag->GetCount(s));
                dialog.SetCount(bag->GetCount(s));
                dialog.on_count = [this, s, id = bag->GetId(s)](int amount) { OnShopSellCount(s, id, amount); };
                dialog.Show(true);
            }
        }
        cursor->SetMode(0);
        return 0;
    }
    if (count_box->focused && !InsideBox(*count_box, px, py)) CommitCountBox();
    if (const int cell = CellAt(px, py); cell >= 0) {
        if (cell >= goods_count) return 0;
        if (cursor) {
            cursor->SetMode(kCursorDragGood);
            cursor->drag_id = goods[cell].icon;
        }
        drag_kind = kind;
        drag_owner = owner_id;
        drag_index = goods[cell].number - 1;
        selected = cell;
        count_box->SetText("1");
        for (int i = 0; i < goods_count; ++i) goods[i].chosen = 0;
        goods[cell].chosen = 1;
        RecomputeTotal();
        return 1;
    }
    if (InsideBox(*count_box, px, py)) {
        // The first press starts a new count; while the box has the keyboard
        // a press only puts its caret where it falls.
        if (!count_box->focused) {
            ClearEditFocus();
            count_box->SetText("");
            const int stack = selected >= 0 && selected < goods_count ? goods[selected].stack : 0;
            count_box->SetMaxValue(kind == kKindStall ? stack : kNpcStepLimit);
            // Only the focus byte: characters reach the box through OnChar, not
            // through the application's focused edit.
            count_box->focused = 1;
        }
        count_box->OnLButtonDown(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuBuy::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
    if (MenuButton* b = ButtonAt(buttons, button_count, PointX(lParam) - x, PointY(lParam) - y)) {
        b->OnLButtonUp(wParam, lParam);
        return 1;
    }
    if (page == 1 && pet_bar->OnLButtonUp(wParam, lParam)) return 1;
    return goods_list->OnLButtonUp(wParam, lParam) ? 1 : 0;
}

int MenuBuy::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    const int px = PointX(lParam) - x, py = PointY(lParam) - y;
    if (HoverButtons(buttons, button_count, px, py, wParam, lParam)) return 1;
    if (page == 1) {
        pet_bar->OnMouseMove(wParam, lParam);
        pet_list->OnMouseMove(wParam, lParam);
        if (pet_menu->IsOpen()) pet_menu->OnMouseMove(wParam, lParam);
        return 0;
    }
    const int cell = CellAt(px, py);
    if (cell < 0 || cell >= goods_count) return 0;
    const int c = cell % kColumns, r = cell / kColumns;
    if (DescPopup* popup = Popup()) {
        popup->subject = this;
        popup->slot = cell + 1;
        const int y0 = GridTop();
        popup->SetAnchor(y + y0 + kCellStep * r + 30, y + y0 + kCellPitch * r + 30, x + kCellPitch * c + 43, 1);
    }
    if (TakeDescRequest(goods[cell].desc, sizeof goods[cell].desc, PetSecondsNow())) {
        if (kind == kKindStall)
            SendFormatted("desc %d %d%c%c", owner_id, goods[cell].number, 13, 10);
        else
            SendFormatted("desc %x# %d%c%c", unsigned(owner_id), goods[cell].number, 13, 10);
    }
    return 0;
}

bool MenuBuy::DescribeSlot(int slot, DescPopup::Description& out) {
    if (slot < 1 || slot > goods_count || !DescReady(goods[slot - 1].desc)) return false;
    out.text = goods[slot - 1].desc;
    out.renderer = DescPopup::Renderer::Centred;
    return true;
}

int MenuBuy::OnRButtonDown(WPARAM wParam, LPARAM lParam) {
    GameCursor* cursor = Cursor();
    if (page == 0 && cursor && cursor->mode == kCursorDragGood) {
        cursor->drag_id = 0;
        drag_kind = drag_owner = drag_index = 0;
        cursor->SetMode(0);
        return 1;
    }
    if (page == 1 && pet_list->RightClickAt(wParam, lParam)) return 1;
    if (ButtonAt(buttons, button_count, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    return 0;
}

int MenuBuy::OnKeyDown(int vkey, LPARAM lParam) { return tradeparts::PassKeyToBox(*count_box, vkey, lParam); }

// ---------------------------------------------------------------- drawing (front to back)

void MenuBuy::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    DrawButtons(canvas, buttons, button_count, ox, oy);
    if (Tabbed()) {
        DrawLabel(canvas, ox + 18, oy + 30, GetTextLine(30), 0x000000);
        DrawLabel(canvas, ox + 90, oy + 30, GetTextLine(31), 0x000000);
    }
    if (page == 1) {
        // The pet row's menu is drawn by the game screen, in front of every window.
        pet_list->Draw(canvas);
        pet_bar->Render(canvas, 0, 255);
        Label(canvas, ox, oy, 140, 72, 32);
        // A pet is bought one at a time: its figure is a price, labelled as the goods' unit price is.
        Label(canvas, ox, oy, 140, 132, kUnitPriceLine);
        Label(canvas, ox, oy, 140, 192, 35);
        if (selected_pet >= 0 && selected_pet < pet_count) {
            const PetEntry& p = pets[selected_pet];
            DrawLabel(canvas, ox + 125, oy + 96, p.name, 0x000000);
            Number(canvas, ox + 125, oy + 155, p.price);
            Number(canvas, ox + 125, oy + 215, p.price);
        }
        DrawLabel(canvas, ox + 184, oy + 155, currency_word, 0x000000);
        DrawLabel(canvas, ox + 184, oy + 215, currency_word, 0x000000);
        DrawPicture(canvas, pet_back, ox, oy);
        redraw = 0;
        return;
    }
    const bool tabbed = Tabbed();
    const int y0 = GridTop();
    const bool alt = g_keyMods && g_keyMods->alt;
    for (int k = 0; k < goods_count; ++k) {
        const Goods& g = goods[k];
        const int c = k % kColumns, r = k / kColumns;
        const int cx = ox + kGridLeft + kCellStep * c, cy = oy + y0 + kCellPitch * r;
        if (alt) {
            DrawLabel(canvas, ox + kGridLeft + kCellStep * c, oy + y0 + kCellStep * r, g.name, QualityColour(g.quality),
                      40);
            DrawLabel(canvas, ox + kGridLeft + kCellStep * c + 1, oy + y0 + kCellStep * r + 1, g.name, 0x000000, 40);
        }
        if (k == selected) DrawPicture(canvas, select_box, cx - 1, cy);
        itemcells::DrawCount(canvas, cx + 16, cy + r + 16, g.stack);
        if (TcbImage* icon = FindItemIcon(g.icon)) DrawPicture(canvas, *icon, cx + 16, cy + r + 16);
    }
    struct Place {
        int lx, ly, vx, vy;
    };
    const Place name = tabbed ? Place{12, 202, 90, 204} : Place{12, 192, 101, 190};
    const Place count = tabbed ? Place{12, 222, 110, 225} : Place{12, 212, 117, 208};
    const Place price = tabbed ? Place{12, 246, 90, 246} : Place{12, 236, 101, 230};
    const Place sum = tabbed ? Place{12, 266, 90, 267} : Place{12, 256, 101, 252};
    Label(canvas, ox, oy, name.lx, name.ly, 32);
    Label(canvas, ox, oy, count.lx, count.ly, 33);
    Label(canvas, ox, oy, price.lx, price.ly, kUnitPriceLine);
    Label(canvas, ox, oy, sum.lx, sum.ly, 35);
    if (selected >= 0 && selected < goods_count) {
        const Goods& g = goods[selected];
        DrawLabel(canvas, ox + name.vx, oy + name.vy, g.name, QualityColour(g.quality));
        if (count_box->focused) {
            count_box->Draw(*canvas, ox, oy, tabbed ? 5 : 0);
        } else {
            char n[16];
            std::snprintf(n, sizeof n, "%d", int(g.chosen));
            DrawLabel(canvas, ox + count.vx, oy + count.vy, n, 0x000000);
        }
        Number(canvas, ox + price.vx, oy + price.vy, g.price);
    } else {
        DrawLabel(canvas, ox + count.vx, oy + count.vy, "0", 0x000000);
        DrawLabel(canvas, ox + price.vx, oy + price.vy, "0", 0x000000);
    }
    Number(canvas, ox + sum.vx, oy + sum.vy, total);
    DrawLabel(canvas, ox + (tabbed ? 166 : 161), oy + (tabbed ? 246 : 231), currency_word, 0x000000);
    DrawLabel(canvas, ox + (tabbed ? 149 : 161), oy + (tabbed ? 267 : 252), currency_word,
              tabbed ? 0xFFFFFF : 0x000000);
    DrawPicture(canvas, tabbed ? tab_back : back, ox, oy);
    redraw = 0;
}
