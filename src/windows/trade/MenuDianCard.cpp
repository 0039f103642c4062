#include "windows/trade/MenuDianCard.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "core/Charset.h"
#include "core/DisplayText.h"
#include "core/EditFocus.h"
#include "core/TextTable.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "scene/RoleAttr.h"
#include "scene/WinGame.h"
#include "ui/ChosenRow.h"
#include "ui/EditBox.h"
#include "ui/MenuButton.h"
#include "ui/NoticeBanner.h"
#include "ui/TextDraw.h"
#include "ui/TextLayout.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuArkRing.h"
#include "windows/trade/TradeParts.h"

using namespace winparts;

namespace {

constexpr int kSizeX[MenuDianCard::kChoices] = {37, 175, 312};
constexpr int kDurationCaption[MenuDianCard::kChoices] = {109, 110, 111};
// The card's value as the market names it; the data words it for the player.
constexpr const char* kSizeCaption[MenuDianCard::kChoices] = {"50KB", "100KB", "200KB"};
constexpr int kStatusLines[3] = {1427, 1428, 1429};
constexpr int kConfirmCaption = 1, kCancelCaption = 380, kBuyCaption = 40, kGetCaption = 119, kTakeBackCaption = 41,
              kPrevCaption = 118, kNextCaption = 117, kMoneyLabel = 98;
constexpr int kMinimumLine = 1430, kStepLine1 = 1431, kStepLine2 = 1432;
constexpr int kRowButtonX = 259, kRowButtonY = 107, kRowButtonStep = 45, kRowStep = 44;
constexpr int kBoxX = 157, kBoxY = 310, kBoxW = 226, kBoxH = 18;
constexpr int kCloseX = 418, kCloseY = 8;  // the list pages' close button, in the top right corner
constexpr int kBoxMaxValue = 100000000;
constexpr int kButtonAlpha = 140;
constexpr char kCannotTakeBack[] = "不能取回！";

void Notice(const char* text) {
    if (g_game && g_game->notice_banner) g_game->notice_banner->Show(text);
}

const char* Line(int n) {
    const char* t = GetTextLine(n);
    return t ? t : "";
}

void Plain(WCanvas* canvas, int x, int y, const char* text) {
    DrawPlainText(canvas, g_hudText.plain, x, y, text, 0x000000);
}

void Wrapped(WCanvas* canvas, int x, int y, const char* text) {
    if (text && *text) DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, 0x000000, 0, 0);
}

}  // namespace

MenuDianCard::MenuDianCard(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope own("menu/DianCard.dat");
        PackScope share("menu/share.dat");
        sales_back.Load("menu/DianCard/sales.tcb");
        trade_back.Load("menu/DianCard/tradeback.tcb");
        constexpr const char* kFormButton = "menu/DianCard/sharebutton.tca";
        for (int i = 0; i < kChoices; ++i) {
            size_buttons[i] = std::make_unique<MenuButton>(this, kSizeX[i], 142, 0, 0, DisplayText(kSizeCaption[i]));
            size_buttons[i]->LoadImage(kFormButton);
            size_buttons[i]->translucent = 1;
            size_buttons[i]->on_click = [this, i] { chosen_size = kSizes[i]; };
            duration_buttons[i] = MakeButton(this, kSizeX[i], 247, kFormButton, kDurationCaption[i], 0,
                                             [this, i] { chosen_duration = kDurations[i]; });
        }
        confirm_button = MakeButton(this, 62, 348, kFormButton, kConfirmCaption, 0, [this] { Sale(); });
        cancel_button = MakeButton(this, 289, 348, kFormButton, kCancelCaption, 0, [this] { Show(false); });
        for (int k = 0; k < kRows; ++k) {
            const int by = kRowButtonY + kRowButtonStep * k;
            buy_buttons[k] =
                MakeButton(this, kRowButtonX, by, "menu/share/sharebutton.tca", kBuyCaption, 0, [this] { BuyRow(); });
            get_buttons[k] =
                MakeButton(this, kRowButtonX, by, "menu/share/sharebutton.tca", kGetCaption, 0, [this] { GetRow(); });
            take_back_buttons[k] = MakeButton(this, kRowButtonX, by, "menu/share/sharebutton.tca", kTakeBackCaption, 0,
                                              [this] { CancelRow(); });
        }
        prev_button = MakeButton(this, 16, 423, "menu/share/share_button.tca", kPrevCaption, 0, [this] { PrevPage(); });
        next_button =
            MakeButton(this, 242, 423, "menu/share/share_button.tca", kNextCaption, 0, [this] { NextPage(); });
        // The list pages close by their corner's button (the sale page by Cancel).
        close_button = MakeButton(this, kCloseX, kCloseY, "menu/share/close.tca", 0, 0, [this] { Show(false); });
        amount_box = std::make_unique<EditBox>(this, kBoxX, kBoxY, kBoxW, kBoxH, 0);
        amount_box->SetNumeric(1);
        amount_box->on_enter = [this](const char*) { CommitAmount(); };
        for (int i = 0; i < 3; ++i) {
            CopyText(Line(kStatusLines[i]), status_texts[i]);
            GbkToDisplayInPlace(status_texts[i]);
        }
    }
    Open(0);
}

MenuDianCard::~MenuDianCard() {
    if (amount_box && g_focusEdit == amount_box.get()) ClearEditFocus();
    ForgetWindow(this, active, active_count);
}

int MenuDianCard::Open(int arg) {
    GameWindow::Open(arg);
    if (amount_box && g_focusEdit == amount_box.get()) ClearEditFocus();
    list_index = 0;
    page = 0;
    LayoutPage();
    amount = 0;
    chosen_size = 0;
    chosen_duration = 0;
    point_balance = 0;
    background = &sales_back;
    return 1;
}

void MenuDianCard::Show(bool flag) {
    GameWindow::Show(flag);
    redraw = 1;
    chosen_size = 0;
    chosen_duration = 0;
    if (!flag) {
        // A hidden window keeps no keyboard.
        if (amount_box && g_focusEdit == amount_box.get()) ClearEditFocus();
        return;
    }
    list_index = 0;
    market.clear();
    own.clear();
    LayoutPage();
}

void MenuDianCard::SetActive(std::initializer_list<MenuButton*> list) {
    active_count = 0;
    for (MenuButton* b : list)
        if (active_count < kMaxButtons) active[active_count++] = b;
}

void MenuDianCard::LayoutPage() {
    if (page < 0 || page > 2) return;
    TcbImage& back = page == 0 ? sales_back : trade_back;
    SizeAndCentre(*this, back);
    background = &back;
    if (page == 0) {
        SetActive({size_buttons[0].get(), size_buttons[1].get(), size_buttons[2].get(), duration_buttons[0].get(),
                   duration_buttons[1].get(), duration_buttons[2].get(), confirm_button.get(), cancel_button.get()});
        return;
    }
    selected_row = -1;
    LayoutRows();
}

// The row buttons of the list pages: a buy button beside each card on sale,
// on the own page the button each offer's state gives; rows without a card
// have none.
void MenuDianCard::LayoutRows() {
    if (page != 1 && page != 2) return;
    active_count = 0;
    const std::vector<Offer>& list = PageList();
    for (int k = 0; k < kRows; ++k) {
        const size_t i = size_t(kRows) * size_t(list_index) + size_t(k);
        if (i >= list.size()) break;
        if (page == 1) {
            active[active_count++] = buy_buttons[k].get();
            continue;
        }
        if (own[i].flag == 2) {
            active[active_count++] = get_buttons[k].get();
            continue;
        }
        MenuButton* b = take_back_buttons[k].get();
        b->state = own[i].flag != 0 ? MenuButton::kNormal : MenuButton::kDisabled;
        b->geom.SetDirty(true);
        active[active_count++] = b;
    }
    active[active_count++] = prev_button.get();
    active[active_count++] = next_button.get();
    active[active_count++] = close_button.get();
}

// ---- records ----

void MenuDianCard::OnConsignMessage(RecordView p) {
    if (p.Empty()) return;
    switch (p.U8(0)) {
        case 0:
        case 1: {
            const bool show = p.U8(0) == 1;
            const int to = int(p.U8(1)) - 1;
            if (to < 0 || to > 2) {
                if (!show) Show(false);
                return;
            }
            page = to;
            Show(show);
            return;
        }
        case 2: UpdateMarket(p); return;
        case 3: UpdateOwn(p); return;
        default: return;
    }
}

void MenuDianCard::UpdateMarket(RecordView p) {
    const Offer o{p.I32(1), p.I32(5), p.I32(9), p.I32(13), 0};
    auto it = std::find_if(market.begin(), market.end(), [&](const Offer& e) { return e.id == o.id; });
    if (o.amount == 0 && it != market.end()) {
        OfferLeft(1, int(it - market.begin()));
        market.erase(it);
        redraw = 1;
        LayoutRows();
        return;
    }
    if (market.size() < kMaxOffers) market.push_back(o);
    LayoutRows();
}

void MenuDianCard::UpdateOwn(RecordView p) {
    const Offer o{p.I32(1), p.I32(5), p.I32(9), p.I32(13), p.U8(17)};
    auto it = std::find_if(own.begin(), own.end(), [&](const Offer& e) { return e.id == o.id; });
    if (it != own.end() && o.amount != 0) {
        *it = o;
    } else if (it != own.end()) {
        OfferLeft(2, int(it - own.begin()));
        own.erase(it);
        redraw = 1;
    } else if (own.size() < kMaxOffers) {
        own.push_back(o);
    }
    LayoutRows();
}

void MenuDianCard::OfferLeft(int listPage, int at) {
    if (page != listPage || selected_row < 0) return;
    const int first = kRows * list_index;
    const int chosen = ChosenAfterRemove(first + selected_row, at);
    selected_row = chosen < first ? -1 : chosen - first;
}

// ---- actions ----

void MenuDianCard::PrevPage() {
    list_index = std::max(0, list_index - 1);
    LayoutRows();
}

void MenuDianCard::NextPage() {
    const int n = int(PageList().size());
    if (n == 0) return;
    const int last = n >= kRows + 1 ? (n - 1) / kRows : 0;
    list_index = list_index < last ? list_index + 1 : last;
    LayoutRows();
}

void MenuDianCard::Sale() {
    if (chosen_size == 0 || chosen_duration == 0) return;
    char text[256];
    if (amount < kMinAmount) {
        std::snprintf(text, sizeof text, "%s%d", Line(kMinimumLine), kMinAmount);
        Notice(text);
    } else if (amount % kAmountStep != 0) {
        std::snprintf(text, sizeof text, "%s%d%s", Line(kStepLine1), kAmountStep, Line(kStepLine2));
        Notice(text);
    } else {
        SendFormatted("consign sale %d %ld %d%c%c", chosen_size, long(chosen_duration), amount, 13, 10);
    }
}

const MenuDianCard::Offer* MenuDianCard::RowOffer() const {
    if (selected_row < 0 || selected_row >= kRows || (page != 1 && page != 2)) return nullptr;
    const std::vector<Offer>& list = page == 2 ? own : market;
    const size_t i = size_t(kRows) * size_t(list_index) + size_t(selected_row);
    return i < list.size() ? &list[i] : nullptr;
}

void MenuDianCard::BuyRow() {
    if (page != 1) return;
    if (const Offer* o = RowOffer()) SendFormatted("consign buy %d%c%c", o->id, 13, 10);
}

void MenuDianCard::GetRow() {
    if (page != 2) return;
    if (const Offer* o = RowOffer()) SendFormatted("consign get %d%c%c", o->id, 13, 10);
}

void MenuDianCard::CancelRow() {
    if (page != 2) return;
    const Offer* o = RowOffer();
    if (!o) return;
    if (o->flag == 1)
        SendFormatted("consign cancel %d%c%c", o->id, 13, 10);
    else if (o->flag == 0)
        Notice(DisplayText(kCannotTakeBack));
}

void MenuDianCard::CommitAmount() {
    amount = amount_box->Number();
    ClearEditFocus();
    amount_box->focused = 0;
}

// ---- input ----

bool MenuDianCard::InAmountBox(int rx, int ry) const {
    return page == 0 && rx > kBoxX && rx < kBoxX + kBoxW && ry > kBoxY && ry < kBoxY + kBoxH;
}

int MenuDianCard::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (amount_box->focused && !InAmountBox(rx, ry)) CommitAmount();
    if (MenuButton* b = ButtonAt(active, active_count, rx, ry)) {
        if (page == 1 || page == 2) selected_row = (ry - kRowButtonY) / kRowButtonStep;
        b->Press(wParam, lParam);
        return 1;
    }
    if (InAmountBox(rx, ry)) {
        // The first press starts a new amount; while the box has the keyboard
        // a press only puts its caret where it falls.
        if (!amount_box->focused) {
            ClearEditFocus();
            amount_box->SetText("");
            amount_box->SetMaxValue(kBoxMaxValue);
            SetEditFocus(amount_box.get(), kEditKindBox);
        }
        amount_box->OnLButtonDown(wParam, lParam);
        return 1;
    }
    g_dragWindow = this;
    return 0;
}

int MenuDianCard::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuDianCard::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    LeaveCursorUnlessBusy();
    HoverButtons(active, active_count, PointX(lParam) - x, PointY(lParam) - y, wParam, lParam);
    return 1;
}

int MenuDianCard::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (ButtonAt(active, active_count, PointX(lParam) - x, PointY(lParam) - y)) return 1;
    Show(false);
    redraw = 0;
    return 1;
}

int MenuDianCard::OnKeyDown(int vkey, LPARAM lParam) { return tradeparts::PassKeyToBox(*amount_box, vkey, lParam); }

int MenuDianCard::OnChar(int ch, LPARAM lParam) {
    amount_box->OnChar(ch, lParam);
    return 1;
}

// ---- drawing (front to back: what comes first stays on top) ----

void MenuDianCard::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    if (page == 0) amount_box->Draw(*canvas, ox, oy, 1);
    char grouped[32], text[160];
    FormatNumberGrouped(g_roleAttr ? g_roleAttr->cash : 0, grouped, sizeof grouped, 3, ',');
    std::snprintf(text, sizeof text, "%s:%s", GbkToDisplay(Line(kMoneyLabel)), grouped);
    Wrapped(canvas, ox + 10, oy + 40, text);
    FormatNumberGrouped(point_balance, grouped, sizeof grouped, 3, ',');
    Plain(canvas, ox + (page == 0 ? 297 : 220), oy + 39, grouped);
    for (int i = 0; i < active_count; ++i) {
        MenuButton* b = active[i];
        if (!b) continue;
        const bool chosen =
            page == 0 && ((i < kChoices && kSizes[i] == chosen_size) ||
                          (i >= kChoices && i < 2 * kChoices && kDurations[i - kChoices] == chosen_duration));
        if (chosen && b->image) DrawHudFrame(canvas, *b->image, 1, ox + b->geom.x, oy + b->geom.y);
        b->Draw(canvas, ox, oy, kButtonAlpha);
    }
    if (page == 0) {
        Wrapped(canvas, ox + 27, oy + 97, GbkToDisplay(Line(99)));
        Wrapped(canvas, ox + 27, oy + 197, GbkToDisplay(Line(101)));
        Wrapped(canvas, ox + 27, oy + 300, GbkToDisplay(Line(103)));
    } else {
        Wrapped(canvas, ox + 16, oy + 82, GbkToDisplay(Line(97)));
        Wrapped(canvas, ox + 73, oy + 82, GbkToDisplay(Line(103)));
        Wrapped(canvas, ox + 131, oy + 82, GbkToDisplay(Line(page == 1 ? 105 : 108)));
        const std::vector<Offer>& list = PageList();
        const size_t first = size_t(kRows) * size_t(list_index);
        for (size_t i = first; i < list.size() && i < first + kRows; ++i) {
            const Offer& e = list[i];
            const int ry = oy + kRowStep * int(i - first);
            char number[16];
            std::snprintf(number, sizeof number, "%d", e.amount);
            Plain(canvas, ox + 17, ry + 108, number);
            std::snprintf(number, sizeof number, "%d", e.price);
            Wrapped(canvas, ox + 76, ry + 110, number);
            if (page == 1) {
                const std::time_t t = std::time_t(e.time);
                std::tm tm{};
                if (!localtime_r(&t, &tm)) continue;
                char when[48];
                std::snprintf(when, sizeof when, "%02d-%02d-%02d %02d:%02d:%02d ", tm.tm_year + 1900, tm.tm_mon + 1,
                              tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec);
                Wrapped(canvas, ox + 133, ry + 110, when);
            } else if (e.flag <= 2) {
                Wrapped(canvas, ox + 133, ry + 110, status_texts[e.flag]);
            }
        }
    }
    if (page == 0) amount_box->Draw(*canvas, ox, oy, 1);
    if (background) DrawPicture(canvas, *background, ox, oy);
    redraw = 0;
}
