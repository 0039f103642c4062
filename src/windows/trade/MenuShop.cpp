#include "windows/trade/MenuShop.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/Charset.h"
#include "engine/WCanvas.h"
#include "scene/HudCommon.h"
#include "ui/MenuButton.h"
#include "ui/TextDraw.h"
#include "ui/ViewOrigin.h"
#include "windows/character/WindowParts.h"
#include "windows/trade/MenuArkRing.h"

using namespace winparts;

namespace {

constexpr int kCloseTip = 42, kBuyCaption = 40;
constexpr const char* kTabImages[MenuShop::kCategories] = {"menu/shop/VIPServerBag.tca", "menu/shop/BattleShoppe.tca",
                                                           "menu/shop/PetShoppe.tca",    "menu/shop/GroceryShoppe.tca",
                                                           "menu/shop/MysteryCar.tca",   "menu/shop/ProductBag.tca"};
constexpr int kTabX = 280, kTabY = 78;
constexpr int kBuyX = 670, kBuyY = 393;
constexpr int kRowStep = 44;
constexpr int kCellLeft = 34, kCellRight = 69, kCellTop = 145, kCellBottom = 182;
constexpr int kButtonAlpha = 140;
constexpr int kDetailGap = 14;
constexpr char kPercentWide[] = "\xEF\xBC\x85";  // U+FF05, the fullwidth percent sign

// A cut at `n` bytes moved back to the start of a UTF-8 character.
size_t CharStart(const char* text, size_t n) {
    while (n > 0 && (uint8_t(text[n]) & 0xC0) == 0x80) --n;
    return n;
}

int32_t Saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

void Plain(WCanvas* canvas, int x, int y, const char* text) {
    DrawPlainText(canvas, g_hudText.plain, x, y, text, 0x000000);
}

void Wrapped(WCanvas* canvas, int x, int y, const char* text, int wrap = 0, int gap = 0) {
    if (text && *text) DrawWrappedText(canvas, g_hudText.wrapped, g_hudText.wrapped, x, y, text, 0x000000, wrap, gap);
}

// An amount as the player reads it: the whole part, a point and the tenths
// digit ("12.5", "-0.5"), one number where the whole part would stand.
int FormatAmount(char* out, size_t size, MenuShop::Amount a) {
    const bool negative = a.whole < 0 || a.tenths < 0;
    return std::snprintf(out, size, "%s%lld.%lld", negative ? "-" : "", std::llabs(static_cast<long long>(a.whole)),
                         std::llabs(static_cast<long long>(a.tenths)));
}

void Number(WCanvas* canvas, int x, int y, MenuShop::Amount a) {
    char s[24];
    FormatAmount(s, sizeof s, a);
    Wrapped(canvas, x, y, s);
}

}  // namespace

MenuShop::MenuShop(HINSTANCE, int x, int y, int w, int h) : GameWindow(x, y, w, h) {
    {
        PackScope own("menu/shop.dat");
        PackScope share("menu/share.dat");
        board.Load("menu/shop/bulletinboard.tcb");
        trade.Load("menu/shop/trade.tcb");
        sel.Load("menu/shop/sel.tca");
        SizeAndCentre(*this, board);
        close_button = MakeButton(this, 710, 12, "menu/share/close.tca", 0, kCloseTip, [this] { Show(false); });
        for (int c = 0; c < kCategories; ++c) {
            const int tabW = tabs[0] ? tabs[0]->geom.w : 0;
            tabs[c] = MakeButton(this, kTabX + c * (1 + tabW), kTabY, kTabImages[c], 0, 0,
                                 [this, c] { SelectCategory(c + 1); });
        }
        page_up = MakeButton(this, 25, 450, "menu/shop/PageUp.tca", 0, 0, [this] { PageUp(); });
        page_down = MakeButton(this, 433, 450, "menu/shop/PageDown.tca", 0, 0, [this] { PageDown(); });
        count_down = MakeButton(this, 563, 371, "menu/shop/leftbutton.tca", 0, 0, [this] { CountDown(); });
        count_up = MakeButton(this, 650, 371, "menu/shop/rightbutton.tca", 0, 0, [this] { CountUp(); });
        for (int k = 0; k < kPriceKinds; ++k) {
            const int buyH = buy_buttons[0] ? buy_buttons[0]->geom.h : 0;
            buy_buttons[k] = MakeButton(this, kBuyX, kBuyY + k * (5 + buyH), "menu/share/sharebutton.tca", kBuyCaption,
                                        0, [this] { Buy(); });
        }
    }
    LayoutButtons();
    Open(0);
}

MenuShop::~MenuShop() { ForgetWindow(this, active, active_count); }

void MenuShop::LayoutButtons() {
    MenuButton* list[kButtonCount] = {close_button.get(),   tabs[0].get(),       tabs[1].get(),  tabs[2].get(),
                                      tabs[3].get(),        tabs[4].get(),       tabs[5].get(),  page_up.get(),
                                      page_down.get(),      count_down.get(),    count_up.get(), buy_buttons[0].get(),
                                      buy_buttons[1].get(), buy_buttons[2].get()};
    std::copy(std::begin(list), std::end(list), active);
    active_count = kButtonCount;
}

int MenuShop::Open(int arg) {
    GameWindow::Open(arg);
    redraw = 0;
    page = 0;
    selected_row = -1;
    hovered_row = -1;
    highlight_counter = 0;
    ClearTotals();
    return 1;
}

void MenuShop::Show(bool flag) {
    GameWindow::Show(flag);
    redraw = 1;
    page = 0;
    selected_row = -1;
    hovered_row = -1;
    if (flag) {
        highlight_counter = 0;
        ClearTotals();
        LayoutButtons();
    } else {
        quantity = 0;
        selected_pos = -1;
    }
}

void MenuShop::ClearFirstBalance() {
    amounts[0].whole = 0;
    std::snprintf(amount_text1, sizeof amount_text1, "%d", amounts[0].whole);
}

std::vector<MenuShop::ShopItem>& MenuShop::CurrentList() { return lists[std::clamp(category, 1, kCategories) - 1]; }

const MenuShop::ShopItem* MenuShop::Selected() const {
    if (category < 1 || category > kCategories) return nullptr;
    const auto& list = lists[category - 1];
    if (selected_pos < 0 || selected_pos >= int(list.size())) return nullptr;
    return &list[size_t(selected_pos)];
}

// ---- records ----

void MenuShop::OnShopMessage(RecordView p) {
    if (p.Empty()) return;
    switch (p.U8(0)) {
        case 1: Show(true); return;
        case 2: SetAmounts(p); return;
        case 3: AddOrUpdateGood(p); return;
        case 4: SetGoodDesc(p); return;
        case 5: AddNotice(p); return;
        case 6: SetNoticeText(p); return;
        default: return;
    }
}

void MenuShop::SetAmounts(RecordView p) {
    amounts[0] = Amount::Of(p.I32(1));
    amounts[1] = Amount::Of(p.I32(5));
    if (amounts[1].whole != 0 || amounts[1].tenths > 0) {
        std::snprintf(amount_text1, sizeof amount_text1, "%d / %d", amounts[0].whole, amounts[1].whole);
        std::snprintf(amount_text2, sizeof amount_text2, "%d / %d", amounts[0].tenths, amounts[1].tenths);
    } else {
        std::snprintf(amount_text1, sizeof amount_text1, "%d", amounts[0].whole);
        std::snprintf(amount_text2, sizeof amount_text2, "%d", amounts[0].tenths);
    }
    redraw = 1;
}

void MenuShop::MakeLongDesc(std::string_view text, char (&out)[kLongDescSize]) {
    size_t n = 0;
    for (size_t i = 0; i < text.size() && text[i] != 0 && n < sizeof out - 1; ++i) {
        if (text[i] == '\r' || text[i] == '\n') continue;
        out[n++] = text[i];
    }
    n = CharStart(out, n);
    out[n] = 0;
    for (char* at = std::strstr(out, kPercentWide); at; at = std::strstr(at + 3, kPercentWide))
        std::memcpy(at, " % ", 3);
    GbkToDisplayInPlace(out);
}

void MenuShop::MakeShortDesc(const char* longDesc, char (&out)[kShortDescSize]) {
    const size_t len = std::strlen(longDesc);
    if (len <= kShortDescWhole) {
        CopyText(longDesc, out);
        return;
    }
    size_t n = len;
    for (size_t i = kShortDescWhole; i < len; ++i)
        if (uint8_t(longDesc[i]) >= 1 && uint8_t(longDesc[i]) <= 127) {
            n = i + 1;
            break;
        }
    n = CharStart(longDesc, std::min<size_t>(n, kShortDescMax));
    std::memcpy(out, longDesc, n);
    std::memcpy(out + n, "......", 7);
}

void MenuShop::AddOrUpdateGood(RecordView p) {
    const int c = p.U8(1);
    if (c == 0) {
        for (auto& list : lists) list.clear();
        selected_pos = -1;
        selected_row = -1;
        ClearTotals();
        return;
    }
    if (c > kCategories) return;
    category = c;
    auto& list = lists[c - 1];
    const int32_t key = p.U8(2);
    auto it = std::find_if(list.begin(), list.end(), [key](const ShopItem& g) { return g.key == key; });
    if (it == list.end()) {
        list.emplace_back();
        it = std::prev(list.end());
        it->key = key;
    }
    ShopItem& g = *it;
    for (int k = 0; k < kPriceKinds; ++k) g.price[k] = Amount::Of(p.I32(3 + 4 * size_t(k)));
    g.icon_number = p.U16(15);
    g.value = p.I16(17);
    g.bytes[0] = p.U8(19);
    g.bytes[1] = p.U8(20);
    CopyText(p.Text(21, kNameSize - 1), g.name);
    size_t n = std::strlen(g.name);
    while (n > 1 && g.name[n - 1] == ' ') g.name[--n] = 0;
    GbkToDisplayInPlace(g.name);
    MakeLongDesc(p.Text(61), g.long_desc);
    MakeShortDesc(g.long_desc, g.short_desc);
    if (!g.icon) g.icon = std::make_unique<TcbImage>();
    LoadOwnItemIcon(*g.icon, g.icon_number);
    redraw = 1;
}

// The answer to a detail request: the text of the good at that position.
void MenuShop::SetGoodDesc(RecordView p) {
    const int c = p.U8(1);
    if (c < 1 || c > kCategories) return;
    category = c;
    auto& list = lists[c - 1];
    const size_t b = p.U8(2);
    if (b >= list.size()) return;
    MakeLongDesc(p.Text(3), list[b].long_desc);
    redraw = 1;
}

void MenuShop::AddNotice(RecordView p) {
    const int a = p.U8(1);
    if (a == 0) return;
    const std::string_view title = p.Text(2);
    if (!title.empty()) {
        for (const ShopNotice& n : notices)
            if (n.index == a - 1) return;
        ShopNotice& n = notices.emplace_back();
        n.index = a - 1;
        CopyText(title, n.title);
        GbkToDisplayInPlace(n.title);
        return;
    }
    if (size_t(a - 1) < notices.size()) notices.erase(notices.begin() + (a - 1));
}

void MenuShop::SetNoticeText(RecordView p) {
    const int a = p.U8(1);
    if (a < 1 || size_t(a) > notices.size()) return;
    ShopNotice& n = notices[size_t(a - 1)];
    if (n.text[0]) return;
    CopyText(p.Text(2), n.text);
    GbkToDisplayInPlace(n.text);
}

// ---- actions ----

void MenuShop::SelectCategory(int n) {
    SendFormatted("buyitem %d%c%c", n, 13, 10);
    category = n;
    selected_pos = -1;
    selected_row = -1;
    hovered_row = -1;
    quantity = 1;
    page = 0;
    ClearTotals();
}

void MenuShop::PageUp() {
    page = std::max(0, page - 1);
    redraw = 1;
}

void MenuShop::PageDown() {
    const int n = int(CurrentList().size());
    const int last = n >= kRows + 1 ? (n - 1) / kRows : 0;
    page = page < last ? page + 1 : last;
    redraw = 1;
}

void MenuShop::CountDown() {
    quantity = std::max(1, quantity - 1);
    UpdateTotals(quantity);
    UpdateBuyButtons();
}

void MenuShop::CountUp() {
    if (quantity < std::numeric_limits<int>::max()) ++quantity;
    UpdateTotals(quantity);
    UpdateBuyButtons();
}

void MenuShop::Buy() {
    // The buttons are disabled without a good; a late press must not buy position -1.
    if (!Selected() || quantity < 1) return;
    SendFormatted("buyitem %d %d %d%c%c", category, selected_pos, quantity, 13, 10);
}

void MenuShop::ClearTotals() {
    for (Amount& t : totals) t = {};
    UpdateBuyButtons();
    redraw = 1;
}

void MenuShop::UpdateTotals(int q) {
    const ShopItem* g = Selected();
    if (!g) return;
    for (int k = 0; k < kPriceKinds; ++k) {
        const int64_t tenths = int64_t(q) * g->price[k].tenths;
        totals[k].whole = Saturate(int64_t(q) * g->price[k].whole + tenths / 10);
        totals[k].tenths = int32_t(tenths % 10);
    }
    redraw = 1;
}

void MenuShop::UpdateBuyButtons() {
    for (int k = 0; k < kPriceKinds; ++k) {
        if (!buy_buttons[k]) continue;
        const bool some = totals[k].whole != 0 || totals[k].tenths != 0;
        buy_buttons[k]->state = some ? MenuButton::kNormal : MenuButton::kDisabled;
        buy_buttons[k]->geom.SetDirty(true);
    }
}

// ---- input ----

int MenuShop::IconCellAt(int rx, int ry) const {
    if (category < 1 || category > kCategories || ry < kCellTop) return -1;
    const int r = (ry - kCellTop) / kRowStep;
    if (r < 0 || r >= kRows || rx < kCellLeft || rx > kCellRight) return -1;
    if (ry < kCellTop + kRowStep * r || ry > kCellBottom + kRowStep * r) return -1;
    return r;
}

void MenuShop::ClickIconCell() {
    SendFormatted("buyitem desc %d %d%c%c", category, selected_pos, 13, 10);
    quantity = 1;
    UpdateTotals(1);
    UpdateBuyButtons();
}

int MenuShop::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    if (MenuButton* b = ButtonAt(active, active_count, rx, ry)) {
        b->Press(wParam, lParam);
        return 1;
    }
    const int r = IconCellAt(rx, ry);
    if (r < 0) return 1;
    selected_row = r;
    selected_pos = kRows * page + r;
    if (selected_pos >= int(CurrentList().size())) {
        selected_pos = -1;
        selected_row = -1;
        ClearTotals();
        return 0;
    }
    ClickIconCell();
    return 1;
}

int MenuShop::OnLButtonUp(WPARAM, LPARAM) { return 1; }

int MenuShop::OnMouseMove(WPARAM wParam, LPARAM lParam) {
    const int rx = PointX(lParam) - x, ry = PointY(lParam) - y;
    LeaveCursorUnlessBusy();
    const int r = IconCellAt(rx, ry);
    if (r >= 0) {
        hovered_row = r;
        return 1;
    }
    hovered_row = -1;
    HoverButtons(active, active_count, rx, ry, wParam, lParam);
    return 1;
}

int MenuShop::OnRButtonDown(WPARAM, LPARAM lParam) {
    if (!ButtonAt(active, active_count, PointX(lParam) - x, PointY(lParam) - y)) Show(false);
    return 1;
}

int MenuShop::OnKeyDown(int, LPARAM) { return 1; }

// ---- drawing (front to back: what comes first stays on top) ----

void MenuShop::Draw(WCanvas* canvas) {
    if (!canvas) return;
    const int ox = x, oy = y;  // the game screen draws the window at its place (DrawOffset)
    // The balance: the first amount, and the second after a slash when it is set.
    char balance[56];
    const int bn = FormatAmount(balance, sizeof balance, amounts[0]);
    if (amounts[1].whole != 0 || amounts[1].tenths > 0) {
        std::snprintf(balance + bn, sizeof balance - size_t(bn), " / ");
        FormatAmount(balance + bn + 3, sizeof balance - size_t(bn) - 3, amounts[1]);
    }
    Plain(canvas, ox + 520, oy + 35, balance);
    auto& list = CurrentList();
    if (selected_row >= 0 && selected_row < kRows && selected_row == selected_pos - kRows * page && !list.empty()) {
        if (++highlight_counter >= 3 * std::max<int>(1, sel.count)) highlight_counter = 0;
        DrawHudFrame(canvas, sel, highlight_counter / 3, ox + 36, oy + 141 + kRowStep * selected_row);
    }
    for (int i = 0; i < active_count; ++i) {
        MenuButton* b = active[i];
        if (!b) continue;
        if (i == category && b->image) DrawHudFrame(canvas, *b->image, 1, ox + b->geom.x, oy + b->geom.y);
        b->Draw(canvas, ox, oy, kButtonAlpha);
    }
    char number[16];
    const int pn = std::snprintf(number, sizeof number, "%d", page + 1);
    Wrapped(canvas, ox + 160 + (126 - pn) / 2, oy + 455, number);
    const size_t first = size_t(kRows) * size_t(page);
    for (size_t p = first; p < list.size() && p < first + kRows; ++p) {
        const ShopItem& g = list[p];
        const int r = int(p - first);
        const int ry = oy + kRowStep * r;
        if (g.icon && g.icon->HasPicture()) {
            const bool lifted = r == hovered_row && r != selected_row;
            DrawPicture(canvas, *g.icon, ox + (lifted ? 57 : 55), ry + (lifted ? 159 : 161));
        }
        // The name column reaches to the price's: a word as long as
        // "Whetstone" keeps to one line.
        Wrapped(canvas, ox + 86, ry + 140, g.name, 78);
        Number(canvas, ox + 164, ry + 155, g.price[0]);
        Wrapped(canvas, ox + 269, ry + 140, g.short_desc, 190);
    }
    if (const ShopItem* g = Selected()) {
        if (g->icon && g->icon->HasPicture()) DrawPicture(canvas, *g->icon, ox + 507, oy + 170);
        Wrapped(canvas, ox + 560, oy + 161, g->name);
        Number(canvas, ox + 610, oy + 182, g->price[0]);
        Number(canvas, ox + 625, oy + 202, g->price[2]);
        Wrapped(canvas, ox + 480, oy + 262, g->long_desc, 240, kDetailGap);
    }
    const int qn = std::snprintf(number, sizeof number, "%d", quantity);
    Wrapped(canvas, ox + 610 - qn / 2, oy + 372, number);
    static constexpr int kTotalY[kPriceKinds] = {394, 417, 437};
    for (int k = 0; k < kPriceKinds; ++k) {
        Number(canvas, ox + 587, oy + kTotalY[k], totals[k]);
    }
    DrawPicture(canvas, trade, ox, oy);
    redraw = 0;
}
